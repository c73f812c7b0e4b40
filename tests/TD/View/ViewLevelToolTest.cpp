// The tool's level view on the demo data root (build/<preset>/data_root):
// level 1-1 with its reference play, drawn at the start and after 20 seconds.
#include "../../Support/RunTool.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kTool = test::ToolPath();
const fs::path kRoot = fs::path(KV_BINARY_DIR) / "data_root";
const fs::path kPlay = fs::path(KV_SOURCE_DIR) / "data/sim/level_01_01.txt";

SDL_Surface* Shot(float seconds, const fs::path& file, std::string& output)
{
    char time[32];
    std::snprintf(time, sizeof time, "%g", double(seconds));
    const int status = test::RunTool("view '" + kRoot.string() + "' level --episode 0 --level 0 --commands '" +
                                         kPlay.string() + "' --time " + time + " --screenshot '" + file.string() + "'",
                                     output, true);
    if (status != 0) return nullptr;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

uint32_t At(SDL_Surface* s, int x, int y)
{
    return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

TEST(ViewLevelToolTest, DemoLevelShowsTheFieldAndItsEnemies)
{
    if (!fs::exists(kTool) || !fs::exists(kRoot / "td/levels_normal/level_01_01.xml"))
        GTEST_SKIP() << "build the fennimar-tool and data_root targets first";
    char pattern[] = "/tmp/kvviewlevel_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;

    std::string startOutput, laterOutput;
    SDL_Surface* start = Shot(0, folder / "start.png", startOutput);
    ASSERT_NE(start, nullptr) << startOutput;
    SDL_Surface* later = Shot(20, folder / "later.png", laterOutput);
    ASSERT_NE(later, nullptr) << laterOutput;
    // The first wave enters at 12 seconds.
    EXPECT_NE(startOutput.find(": 0 enemies"), std::string::npos) << startOutput;
    EXPECT_EQ(laterOutput.find(": 0 enemies"), std::string::npos) << laterOutput;

    // The painted field: many colours, not a cleared frame.
    std::set<uint32_t> colours;
    for (int y = 0; y < later->h; y += 4)
        for (int x = 0; x < later->w; x += 4) colours.insert(At(later, x, y) & 0xF0F0F0);
    EXPECT_GT(colours.size(), 200u);

    // The enemies walk in from the left along the path; nothing else changes
    // there in the first 20 seconds (the first towers stand further right).
    int changed = 0;
    for (int y = 320; y < 420; ++y)
        for (int x = 0; x < 180; ++x) changed += At(start, x, y) != At(later, x, y);
    EXPECT_GT(changed, 500);

    SDL_FreeSurface(start);
    SDL_FreeSurface(later);
    std::error_code error;
    fs::remove_all(folder, error);
}

} // namespace
