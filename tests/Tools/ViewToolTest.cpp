#include "../Support/RunTool.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kTool = test::ToolPath();

// Counts white pixels in rows [top, bottom) of an RGBA screenshot.
int WhitePixels(SDL_Surface* shot, int top, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom && y < shot->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch;
        for (int x = 0; x < shot->w; ++x)
            if (row[x * 4] > 240 && row[x * 4 + 1] > 240 && row[x * 4 + 2] > 240) ++count;
    }
    return count;
}

// A font whose one glyph, "T", is its whole 16 x 16 white page: the sheet
// shows in the upper part and every "T" of the sample text in the lower part.
TEST(ViewToolTest, FontModeRendersTheSheetAndTheSamples)
{
    if (!fs::exists(kTool)) GTEST_SKIP() << "build the fennimar-tool target first";
    char pattern[] = "/tmp/kvviewtool_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "td");
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(page, nullptr);
    SDL_FillRect(page, nullptr, 0xFFFFFFFF);
    ASSERT_EQ(IMG_SavePNG(page, (root / "td/tiny_0.png").c_str()), 0);
    SDL_FreeSurface(page);
    std::ofstream(root / "td/tiny.fnt") << R"(<?xml version="1.0"?><font>
<info face="Tiny" size="16" bold="0" italic="0" charset="" unicode="1" stretchH="100" smooth="0" aa="1" padding="0,0,0,0" spacing="0,0" outline="0"/>
<common lineHeight="16" base="14" scaleW="16" scaleH="16" pages="1" packed="0" alphaChnl="0" redChnl="4" greenChnl="4" blueChnl="4"/>
<pages><page id="0" file="tiny_0.png"/></pages>
<chars count="1"><char id="84" x="0" y="0" width="16" height="16" xoffset="0" yoffset="0" xadvance="18" page="0" chnl="15"/></chars>
</font>)";

    const fs::path shotPath = root / "shot.png";
    std::string output;
    EXPECT_EQ(test::RunTool("view '" + root.string() + "' td/tiny --screenshot '" + shotPath.string() + "'", output,
                            true),
              0)
        << output;
    SDL_Surface* loaded = IMG_Load(shotPath.c_str());
    ASSERT_NE(loaded, nullptr) << output;
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    // The page (one 16 x 16 square) at the top; below, the "T" of the first sample line and the two of
    // the second (other characters are missing from the font and take no room).
    EXPECT_GE(WhitePixels(shot, 0, 200), 16 * 16);
    EXPECT_GE(WhitePixels(shot, 300, shot->h), 2 * 16 * 16);
    SDL_FreeSurface(shot);

    // A font that is not there fails cleanly.
    output.clear();
    EXPECT_EQ(test::RunTool("view '" + root.string() + "' td/missing.fnt --screenshot '" + shotPath.string() + "'",
                            output, true),
              1)
        << output;
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

// The demo intro (generated into the build's data root) fades in from black;
// its screenshot shows the picture, not a black or empty frame.
TEST(ViewToolTest, VideoScreenshotShowsTheVideo)
{
    const fs::path root = fs::path(KV_BINARY_DIR) / "data_root";
    if (!fs::exists(kTool) || !fs::exists(root / "td/video/intro.ogv")) GTEST_SKIP() << "build the data root first";
    char pattern[] = "/tmp/kvviewvideo_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path shotPath = fs::path(pattern) / "intro.png";
    std::string output;
    ASSERT_EQ(test::RunTool("view '" + root.string() + "' td/video/intro.ogv --screenshot '" + shotPath.string() + "'",
                            output, true),
              0)
        << output;
    SDL_Surface* loaded = IMG_Load(shotPath.c_str());
    ASSERT_NE(loaded, nullptr) << output;
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    int lit = 0;
    for (int y = 0; y < shot->h; y += 4) {
        const uint8_t* row = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch;
        for (int x = 0; x < shot->w; x += 4)
            if (row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2] > 120) ++lit;
    }
    EXPECT_GT(lit, (shot->w / 4) * (shot->h / 4) / 4) << "most of the frame is dark";
    SDL_FreeSurface(shot);
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
}

} // namespace
