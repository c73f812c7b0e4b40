// Sprite throughput: the engine's command buffer on the OpenGL back end
// against SDL_Renderer (OpenGL driver, batching on) and against the floor (the
// same quads pre-built in a static buffer, drawn with the least the device
// needs), on the same window, vsync off, in one run, in alternating slices.
// Prints frames per second, device draw calls per frame, the engine's speed
// over each other contender's and how far their pictures differ from the
// engine's, and writes each contender's last frame as PNG.
#include "Core/Render/BMFont.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Resource/ResourceManager.h"

#include <SDL.h>
#include <SDL_image.h>

// Under callgrind each timed slice becomes its own dump of instruction counts
// (load-independent figures); run with LP_NUM_THREADS=0 so that the
// rasteriser works on the calling thread:
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --smc-check=all bench_sprites out battlefield 1
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
// Without the callgrind header both macros expand to nothing, so the timed slices carry no
// profiling cost and `RunSlice` compiles unchanged.
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window size, the size every contender draws and reads back, and the size the floor's vertex
// program hard-codes (checked by a static_assert there).
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Default number of rounds; the third command-line argument overrides it, clamped to at least 1.
constexpr int kRounds = 6;
// Each round gives every contender one slice, so a scene takes about rounds × 3 × 0.5 s, 9 s with
// the defaults, plus setup.
constexpr double kSecondsPerSlice = 0.5;

// A picture in memory: w × h pixels, row-major with the top row first, each a 0xAARRGGBB value
// with straight (not premultiplied) alpha.
struct Picture {
    int w, h;
    std::vector<uint32_t> argb;
};

// Draws a disc whose alpha falls off with the square of the distance from the centre. For size 16
// (r = 8), pixel (7, 7) has d ≈ 0.088 and alpha 253; pixel (0, 7) has d ≈ 0.94 and alpha 29;
// corner pixels with d ≥ 1 get alpha 0.
Picture MakeBall(int size, uint32_t colour)
{
    Picture p{size, size, std::vector<uint32_t>(size * size)};
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The + 0.5 measures from pixel centres, so the disc is symmetric about the picture's
            // middle.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            const uint32_t a = d >= 1 ? 0 : static_cast<uint32_t>(255 * (1 - d * d));
            // Only the low 24 bits of `colour` are kept; any alpha it carries is replaced by the
            // computed one.
            p.argb[y * size + x] = (a << 24) | (colour & 0xFFFFFF);
        }
    return p;
}

// Cell n sits at column n % 4 and row n / 4; cell 5, for example, starts at (16, 16).
Picture MakeAtlas() // 4 × 4 cells of 16 × 16 in different colours
{
    Picture p{64, 64, std::vector<uint32_t>(64 * 64)};
    for (int cell = 0; cell < 16; ++cell) {
        // `*` binds tighter than `^`, so each cell's colour is (0x204060 × (cell + 1)) xor
        // 0xC08020; the product may carry past 24 bits, but `MakeBall` masks those off.
        const Picture ball = MakeBall(16, 0x204060u * (cell + 1) ^ 0xC08020u);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) p.argb[(cell / 4 * 16 + y) * 64 + cell % 4 * 16 + x] = ball.argb[y * 16 + x];
    }
    return p;
}

// Opaque ground texture of 256 × 192: red in 60..99, green in 90..139, blue fixed at 40; four by
// four copies tile the 1024 × 768 window exactly.
Picture MakeGround()
{
    Picture p{256, 192, std::vector<uint32_t>(256 * 192)};
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            p.argb[y * 256 + x] = 0xFF000000u | ((60 + (x * 7 + y * 3) % 40) << 16) | ((90 + (x ^ y) % 50) << 8) | 40;
    return p;
}

// A fixed-advance 8 × 12 font: glyph c is a pattern derived from its code.
Picture MakeFontPage()
{
    // Sixteen 8 × 12 cells per row and six rows hold codes 32..127; the page starts fully
    // transparent, so only set pixels show.
    Picture p{128, 96, std::vector<uint32_t>(128 * 96, 0)};
    for (int c = 32; c < 128; ++c) {
        // Code c sits at cell c − 32; 'A' (65) is cell 33, column 1, row 2, so its origin is (8,
        // 24). `SdlContender` and `FloorContender` use the same formula.
        const int gx = (c - 32) % 16 * 8, gy = (c - 32) / 16 * 12;
        // Only pixels 1..6 by 1..10 of a cell can be set, leaving a transparent border round each
        // glyph; code 32 stays blank.
        for (int y = 1; y < 11; ++y)
            for (int x = 1; x < 7; ++x)
                if (c != 32 && ((x * 3 + y * c) % 5 < 2 || x == 1 || y == 10)) p.argb[(gy + y) * 128 + gx + x] = 0xFFFFFFFF;
    }
    return p;
}

// One drawing of a scene, common to both contenders.
struct Sprite {
    // Also the index into `SdlContender::mTextures` and `EngineContender::mImages`, which are
    // built in the same order as the pictures.
    int texture; // index into the scene's pictures
    float x, y;
    // Source rectangle in the picture's pixels; the sprite is drawn at its source size, with no
    // scaling.
    int srcX, srcY, srcW, srcH;
    bool additive;
    // 0xFFFFFFFF leaves the picture unchanged; 0x80FFFFFF halves its alpha.
    uint32_t colour; // ARGB modulation
};
// A filled rectangle in window pixels, colour 0xAARRGGBB, drawn with alpha blending after all the
// sprites.
struct Rect {
    float x, y, w, h;
    uint32_t colour;
};
struct Scene {
    const char* name;
    std::vector<Picture> pictures;
    std::vector<Sprite> sprites; // drawn in order, then rects
    std::vector<Rect> rects;
    // A newline returns to `textX` and moves down 12 pixels; every other character advances 8, and
    // a space draws nothing.
    std::string text; // drawn through the font (engine) or as glyph copies (SDL), after the sprites
    float textX = 0, textY = 0;
};

// Advances the shared state in place and returns it. All scenes draw from one seed in a fixed
// order, so adding or reordering calls changes the positions in every later scene.
uint32_t Lcg(uint32_t& s) { return s = s * 1664525u + 1013904223u; }

// Builds the four scenes deterministically from seed 7; identical input lets the contenders'
// pictures be compared pixel for pixel.
std::vector<Scene> MakeScenes()
{
    std::vector<Scene> scenes;
    uint32_t seed = 7;
    {
        Scene s{"many small sprites, one texture", {MakeAtlas()}, {}, {}, {}};
        for (int i = 0; i < 20000; ++i) {
            // The top four bits give a cell in 0..15 of the 4 × 4 atlas.
            const int cell = Lcg(seed) >> 28;
            // Elements of a braced list are evaluated left to right, so x takes its random value
            // before y; positions stop 16 short of each edge, which keeps every 16 × 16 sprite
            // inside the window.
            s.sprites.push_back({0, float(Lcg(seed) % (kWidth - 16)), float(Lcg(seed) % (kHeight - 16)), cell % 4 * 16,
                                 cell / 4 * 16, 16, 16, false, 0xFFFFFFFF});
        }
        scenes.push_back(std::move(s));
    }
    {
        Scene s{"two textures alternating", {MakeBall(16, 0xFF4020), MakeBall(16, 0x2080FF)}, {}, {}, {}};
        // Texture 0 and texture 1 alternate, so every sprite differs from the one before; that is
        // the worst case for texture batching.
        for (int i = 0; i < 5000; ++i)
            s.sprites.push_back({i % 2, float(Lcg(seed) % (kWidth - 16)), float(Lcg(seed) % (kHeight - 16)), 0, 0, 16, 16,
                                 false, 0xFFFFFFFF});
        scenes.push_back(std::move(s));
    }
    {
        Scene s{"text", {}, {}, {}, {}};
        // 60 lines of 120 printable non-space characters (33..126) cover 968 × 728 pixels from (8,
        // 8), inside the window.
        for (int line = 0; line < 60; ++line) {
            for (int c = 0; c < 120; ++c) s.text.push_back(static_cast<char>(33 + (line * 7 + c * 13) % 94));
            s.text.push_back('\n');
        }
        s.textX = 8;
        s.textY = 8;
        scenes.push_back(std::move(s));
    }
    {
        // Ground, depth-sorted units from three sheets, additive effects,
        // health bars and a few labels.
        Scene s{"battlefield mix", {MakeGround(), MakeAtlas(), MakeBall(32, 0xFFD080), MakeBall(24, 0x80FF80)}, {}, {}, {}};
        // Sixteen opaque tiles of 256 × 192 cover the whole window first.
        for (int ty = 0; ty < 4; ++ty)
            for (int tx = 0; tx < 4; ++tx) s.sprites.push_back({0, tx * 256.0f, ty * 192.0f, 0, 0, 256, 192, false, 0xFFFFFFFF});
        for (int i = 0; i < 600; ++i) {
            // The top two bits give 0..3; % 3 maps them to 0, 1, 2, 0, so sheet 1 (the atlas) is
            // picked twice as often as sheet 2 or sheet 3.
            const int sheet = 1 + (Lcg(seed) >> 30) % 3;
            const Picture& p = s.pictures[sheet];
            const int cell = Lcg(seed) >> 28;
            // Only the atlas needs a cell; the two balls are drawn whole, at their own size.
            const bool atlas = sheet == 1;
            // y grows with i (i × 768 / 600, 0 to 766), so units come in depth order and lower
            // ones cover higher ones.
            s.sprites.push_back({sheet, float(Lcg(seed) % (kWidth - 32)), float(i * kHeight / 600), atlas ? cell % 4 * 16 : 0,
                                 atlas ? cell / 4 * 16 : 0, atlas ? 16 : p.w, atlas ? 16 : p.h, false, 0xFFFFFFFF});
        }
        // Additive glows at half alpha; they come after the units as one block, so they form a
        // single run of one blend mode.
        for (int i = 0; i < 300; ++i)
            s.sprites.push_back({2, float(Lcg(seed) % (kWidth - 32)), float(Lcg(seed) % (kHeight - 32)), 0, 0, 32, 32, true,
                                 0x80FFFFFF});
        // Each health bar is a dark red 24 × 3 background with a green bar of random width 0..23
        // on top, drawn in that order.
        for (int i = 0; i < 100; ++i) {
            const float x = float(Lcg(seed) % (kWidth - 24)), y = float(Lcg(seed) % (kHeight - 4));
            s.rects.push_back({x, y, 24, 3, 0xFF200000});
            s.rects.push_back({x, y, float(Lcg(seed) % 24), 3, 0xFF20E020});
        }
        s.text = "Wave 7 of 12   Gold 1450   Lives 18\n";
        s.textX = 12;
        // One 12-pixel line at y 740 ends at 752, inside the 768-pixel window.
        s.textY = 740;
        scenes.push_back(std::move(s));
    }
    return scenes;
}

// Expects kWidth × kHeight pixels with bytes R, G, B, A; on a little-endian machine SDL's packed
// ABGR8888 format has exactly that byte order.
bool SavePng(const std::vector<uint8_t>& rgba, const std::string& path)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), kWidth, kHeight, 32, kWidth * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Replaces each space and comma with '_'; "many small sprites, one texture" for "engine" gives
// "sprites_engine_many_small_sprites__one_texture.png".
std::string FileName(const char* contender, const char* scene)
{
    std::string name = std::string("sprites_") + contender + "_";
    for (const char* c = scene; *c; ++c) name += (*c == ' ' || *c == ',') ? '_' : *c;
    return name + ".png";
}

// Share of pixels whose channels differ by more than `tolerance` (rounding
// of colour modulation and blending differs slightly between the two).
double DifferingShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance = 6)
{
    // Buffers of different sizes, or empty ones, count as differing entirely (1.0), so such a
    // failure shows as 100% in the table.
    if (a.size() != b.size() || a.empty()) return 1.0;
    size_t differing = 0;
    // A pixel counts once if any of R, G or B is off by more than the tolerance; alpha is not
    // compared.
    for (size_t i = 0; i < a.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > tolerance) {
                ++differing;
                break;
            }
    return double(differing) / double(a.size() / 4);
}

// One way of drawing the scenes. Both contenders live on the same window at
// the same time, each with its own context, so that their timed slices can
// alternate: a machine whose load drifts then weighs on both alike.
class Contender {
public:
    // Call order used by `main`: `Ready` after construction; `Activate` before any `Frame`;
    // `Frame(false)` before `ReadFrame`, so that the frame read is still in the back buffer.
    virtual ~Contender() = default;
    virtual bool Ready() const = 0;
    // Makes the contender's context current.
    virtual void Activate() = 0;
    // Draws the whole scene once; with `present` true it also shows the frame, ending it the way a
    // game frame ends.
    virtual void Frame(bool present) = 0;
    // Device draw calls of one frame, added up per frame by `RunSlice` and divided by frames in
    // the table.
    virtual double DrawCallsLastFrame() const = 0;
    // The frame just drawn (not presented), top row first, RGBA.
    virtual std::vector<uint8_t> ReadFrame() = 0;
};

// ---- the engine

bool WritePng(const Picture& p, const std::string& path)
{
    // The packed ARGB8888 format reads each pixel as a 32-bit 0xAARRGGBB value, matching `Picture`
    // on any byte order.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(p.argb.data()), p.w, p.h, 32, p.w * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Writes the glyph page as a PNG and describes its 96 glyphs in BMFont XML (8 × 12, advance 8,
// line height 12, the same layout the other two contenders use). Returns the font's path without
// extension, or an empty string when the description cannot be written.
std::string WriteFontFiles(const std::string& dir)
{
    WritePng(MakeFontPage(), dir + "/bench_font_page.png");
    std::string xml = R"(<font><info face="Bench" size="12" bold="0" italic="0" charset="" unicode="1" stretchH="100" smooth="0" aa="1" padding="0,0,0,0" spacing="0,0" outline="0"/>
<common lineHeight="12" base="10" scaleW="128" scaleH="96" pages="1" packed="0" alphaChnl="0" redChnl="4" greenChnl="4" blueChnl="4"/>
<pages><page id="0" file="bench_font_page.png"/></pages><chars>)";
    for (int c = 32; c < 128; ++c)
        xml += "<char id=\"" + std::to_string(c) + "\" x=\"" + std::to_string((c - 32) % 16 * 8) + "\" y=\"" +
               std::to_string((c - 32) / 16 * 12) +
               "\" width=\"8\" height=\"12\" xoffset=\"0\" yoffset=\"0\" xadvance=\"8\" page=\"0\" chnl=\"15\"/>";
    xml += "</chars></font>";
    FILE* f = std::fopen((dir + "/bench_font.fnt").c_str(), "wb");
    // An empty result is what `main` checks to stop before any contender is built.
    if (!f) return {};
    const bool written = std::fwrite(xml.data(), 1, xml.size(), f) == xml.size();
    if (std::fclose(f) != 0 || !written) return {};
    return dir + "/bench_font";
}

// The engine loads its pictures as the game does: files read by name, small
// ones placed on shared pages.
class EngineContender : public Contender {
public:
    // Any failed step returns early with `mReady` still false, and `main` then skips the scene.
    // `scene` is kept by reference and must outlive the contender.
    EngineContender(SDL_Window* window, const Scene& scene, const std::string& fontPath, const std::string& dir)
        : mWindow(window), mScene(scene), mText(scene.text.begin(), scene.text.end())
    {
        render::RenderGL::SetWindowAttributes();
        render::RenderInitParams params;
        params.width = kWidth;
        params.height = kHeight;
        params.vsync = 0; // figures measure drawing, not the display's refresh
        // The context that `InitRender` leaves current becomes this contender's, so `Activate` can
        // switch back to it later.
        if (mGl.InitRender(window, params) != KV_OK) return;
        mContext = SDL_GL_GetCurrentContext();
        for (size_t i = 0; i < scene.pictures.size(); ++i) {
            const std::string tag = "picture" + std::to_string(i);
            // Each picture goes through a PNG named after its index and the scene, e.g.
            // "sprites_picture0_battlefield_mix.png", and the engine loads it back from disk.
            const std::string path = dir + "/" + FileName(tag.c_str(), scene.name);
            render::Image image;
            if (!WritePng(scene.pictures[i], path) ||
                mGl.LoadImage(std::u16string(path.begin(), path.end()), nullptr, image) != KV_OK)
                return;
            mImages.push_back(image);
        }
        if (!scene.text.empty()) {
            // Loaded through the resource manager, as the game loads fonts; the renderer must be
            // set before `Load`.
            mFontHandle =
                resource::ResourceManager::Instance().Get<render::BMFont>(std::u16string(fontPath.begin(), fontPath.end()));
            mFontHandle->SetRenderer(&mGl);
            if (mFontHandle->Load() != KV_OK) return;
            mFont = mFontHandle.Get();
        }
        mReady = true;
    }
    ~EngineContender() override
    {
        // The font's device resources are released with this contender's context current rather
        // than whichever one was made current last.
        Activate();
        mFontHandle.Reset();
    }
    bool Ready() const override { return mReady; }
    void Activate() override { SDL_GL_MakeCurrent(mWindow, mContext); }
    double DrawCallsLastFrame() const override { return mGl.LastFrameStats().drawCalls; }

    void Frame(bool present) override
    {
        // When the device check fails the frame is skipped entirely, so nothing is drawn or
        // presented.
        if (!mGl.CheckDevice()) return;
        mGl.BeginFrame();
        {
            render::Graphics g(&mGl);
            const float black[4] = {0, 0, 0, 1};
            g.Clear(render::ClearTarget, black);
            for (const Sprite& s : mScene.sprites) {
                g.SetBlendMode(s.additive ? render::BlendAdditive : render::BlendAlpha);
                // Splits 0xAARRGGBB into floats in 0..1; 0x80FFFFFF gives white with alpha 128/255
                // ≈ 0.50.
                g.SetColour(((s.colour >> 16) & 0xFF) / 255.0f, ((s.colour >> 8) & 0xFF) / 255.0f, (s.colour & 0xFF) / 255.0f,
                            (s.colour >> 24) / 255.0f);
                const float src[4] = {float(s.srcX), float(s.srcY), float(s.srcW), float(s.srcH)};
                g.DrawImagePart(mImages[s.texture], src, s.x, s.y, float(s.srcW), float(s.srcH));
            }
            // The rectangles and the text always blend with alpha, whatever mode the last sprite
            // left set.
            g.SetBlendMode(render::BlendAlpha);
            for (const Rect& r : mScene.rects) {
                g.SetColour(((r.colour >> 16) & 0xFF) / 255.0f, ((r.colour >> 8) & 0xFF) / 255.0f, (r.colour & 0xFF) / 255.0f,
                            (r.colour >> 24) / 255.0f);
                g.FillRect(r.x, r.y, r.w, r.h);
            }
            // Null when the scene has no text; text is then skipped.
            if (mFont) {
                g.SetColour(1, 1, 1, 1);
                g.SetFont(mFont);
                // The text is laid out from the origin and then moved by `Translate` to the
                // scene's text position.
                g.DrawText(mText).Translate(mScene.textX, mScene.textY);
            }
        }
        // Drawing only records commands; `Execute` submits them, with the present recorded last
        // when one is wanted.
        mGl.EndFrame();
        if (present) mGl.RecordPresent();
        mGl.Execute();
    }

    std::vector<uint8_t> ReadFrame() override { return mGl.ReadPixels(0, 0, kWidth, kHeight); }

private:
    SDL_Window* mWindow;
    // A reference, so the scene must outlive this contender.
    const Scene& mScene;
    // The scene's text widened once at construction, so `Frame` does no conversion.
    std::u16string mText;
    render::RenderGL mGl;
    SDL_GLContext mContext = nullptr;
    std::vector<render::Image> mImages;
    resource::ResourceHandle<render::BMFont> mFontHandle;
    // Points into the object held by `mFontHandle`; null when there is no text or loading failed.
    render::BMFont* mFont = nullptr;
    bool mReady = false;
};

// ---- SDL_Renderer

// SDL_Renderer exposes no draw-call count; with batching on, its OpenGL
// driver issues one draw per run of copies with the same texture and blend
// mode and one per run of filled rectangles: this counts those runs.
double SdlDrawRuns(const Scene& scene)
{
    // Starts at −2, a value no texture index has, so the first sprite always opens a run. "many
    // small sprites" gives 1 run; "two textures alternating" gives 5000.
    int runs = 0;
    int lastTexture = -2;
    bool lastAdditive = false;
    for (const Sprite& s : scene.sprites) {
        if (s.texture != lastTexture || s.additive != lastAdditive) ++runs;
        lastTexture = s.texture;
        lastAdditive = s.additive;
    }
    // All rectangles are assumed to form one run, as do all glyphs, which share the single font
    // page.
    if (!scene.rects.empty()) runs += 1;
    if (!scene.text.empty()) runs += 1;
    return runs;
}

class SdlContender : public Contender {
public:
    SdlContender(SDL_Window* window, const Scene& scene) : mScene(scene)
    {
        // Clears the GL attributes the engine set, so SDL's renderer creates its context with
        // SDL's defaults.
        SDL_GL_ResetAttributes();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        mRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!mRenderer) {
            std::printf("SDL_Renderer unavailable: %s\n", SDL_GetError());
            return;
        }
        mWindow = window;
        // Creating the renderer left its context current; that context is kept so this contender
        // can be switched back to.
        mContext = SDL_GL_GetCurrentContext(); // the renderer's, made current by its creation
        SDL_RendererInfo info;
        SDL_GetRendererInfo(mRenderer, &info);
        if (std::strcmp(info.name, "opengl") != 0) std::printf("note: SDL_Renderer driver is %s\n", info.name);
        for (const Picture& p : scene.pictures) {
            // Static ARGB8888 textures take the `Picture` pixels as they are, row pitch w × 4
            // bytes.
            SDL_Texture* t = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.w, p.h);
            SDL_UpdateTexture(t, nullptr, p.argb.data(), p.w * 4);
            mTextures.push_back(t);
        }
        if (!scene.text.empty()) {
            const Picture page = MakeFontPage();
            mFontPage = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, page.w, page.h);
            SDL_UpdateTexture(mFontPage, nullptr, page.argb.data(), page.w * 4);
            // The page keeps its default white colour and alpha modulation, so glyphs come out as
            // drawn.
            SDL_SetTextureBlendMode(mFontPage, SDL_BLENDMODE_BLEND);
        }
    }
    ~SdlContender() override
    {
        for (SDL_Texture* t : mTextures) SDL_DestroyTexture(t);
        if (mFontPage) SDL_DestroyTexture(mFontPage);
        if (mRenderer) SDL_DestroyRenderer(mRenderer);
    }
    bool Ready() const override { return mRenderer != nullptr; }
    void Activate() override
    {
        // Flushes the batched commands still queued before another context is made current.
        SDL_RenderFlush(mRenderer);
        SDL_GL_MakeCurrent(mWindow, mContext);
    }
    // Counted from the scene by the batching rule, not measured, hence the asterisk on its column.
    double DrawCallsLastFrame() const override { return SdlDrawRuns(mScene); }

    void Frame(bool present) override
    {
        SDL_Renderer* r = mRenderer;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Sprite& s : mScene.sprites) {
            SDL_Texture* t = mTextures[s.texture];
            // Textures are shared between sprites, so blend mode and modulation are set again for
            // every copy; a sprite's settings must not carry over to the next one using the same
            // texture.
            SDL_SetTextureBlendMode(t, s.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(t, (s.colour >> 16) & 0xFF, (s.colour >> 8) & 0xFF, s.colour & 0xFF);
            SDL_SetTextureAlphaMod(t, s.colour >> 24);
            const SDL_Rect src{s.srcX, s.srcY, s.srcW, s.srcH};
            const SDL_FRect dst{s.x, s.y, float(s.srcW), float(s.srcH)};
            SDL_RenderCopyF(r, t, &src, &dst);
        }
        // Rectangles blend with alpha; their 0xAARRGGBB colour is split into the four byte
        // channels SDL expects.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (const Rect& rc : mScene.rects) {
            SDL_SetRenderDrawColor(r, (rc.colour >> 16) & 0xFF, (rc.colour >> 8) & 0xFF, rc.colour & 0xFF, rc.colour >> 24);
            const SDL_FRect f{rc.x, rc.y, rc.w, rc.h};
            SDL_RenderFillRectF(r, &f);
        }
        // Same layout as the floor's glyph quads: a newline returns to `textX` and moves down 12,
        // a space advances without drawing, each character advances 8.
        float x = mScene.textX, y = mScene.textY;
        for (char c : mScene.text) {
            if (c == '\n') {
                x = mScene.textX;
                y += 12;
                continue;
            }
            if (c != ' ') {
                const SDL_Rect src{(c - 32) % 16 * 8, (c - 32) / 16 * 12, 8, 12};
                const SDL_FRect dst{x, y, 8, 12};
                SDL_RenderCopyF(r, mFontPage, &src, &dst);
            }
            x += 8;
        }
        if (present) SDL_RenderPresent(r);
    }

    std::vector<uint8_t> ReadFrame() override
    {
        std::vector<uint8_t> rgba(kWidth * kHeight * 4);
        // ABGR8888 gives bytes R, G, B, A on a little-endian machine, the order the other
        // contenders return; SDL returns the top row first.
        SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), kWidth * 4);
        return rgba;
    }

private:
    const Scene& mScene;
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    std::vector<SDL_Texture*> mTextures;
    SDL_Texture* mFontPage = nullptr;
};

// ---- the floor

// What drawing the scene costs the device at the least: every quad of every
// frame built once into a static vertex buffer (x, y, u, v, colour), the
// simplest textured program, no work on the calling thread but a draw per
// run of one blend mode. The pictures (and the glyph page and a white texel
// for the rectangles) sit side by side on one texture, so that a run holds
// quads of every picture and the scene keeps its drawing order, and with it
// its pixels.
class FloorContender : public Contender {
public:
    // Creates its own context on the shared window, makes it current, turns vsync off, then builds
    // the program, the texture strip and the quads. Any failure leaves `mReady` false.
    FloorContender(SDL_Window* window, const Scene& scene) : mWindow(window)
    {
        // SDL creates a context with the attributes it holds at creation, so the engine's
        // attributes are set again after `SdlContender` has reset them.
        render::RenderGL::SetWindowAttributes();
        mContext = SDL_GL_CreateContext(window);
        if (!mContext) {
            std::printf("floor: no GL context: %s\n", SDL_GetError());
            return;
        }
        SDL_GL_MakeCurrent(window, mContext);
        SDL_GL_SetSwapInterval(0);
        if (!CreateProgram()) return;
        const std::vector<int> left = CreateStrip(scene);
        BuildQuads(scene, left);
        // Any GL error raised while building marks this contender as not ready.
        mReady = glGetError() == GL_NO_ERROR;
    }
    ~FloorContender() override
    {
        // Without a context nothing was created, and no GL call may be made.
        if (!mContext) return;
        Activate();
        glDeleteBuffers(2, mBuffers);
        glDeleteVertexArrays(1, &mVertexArray);
        glDeleteTextures(1, &mTexture);
        glDeleteProgram(mProgram);
        SDL_GL_DeleteContext(mContext);
    }
    bool Ready() const override { return mReady; }
    void Activate() override { SDL_GL_MakeCurrent(mWindow, mContext); }
    // One draw call per blend-mode run. The battlefield mix yields 3 (alpha ground and units,
    // additive glows, alpha bars and text) and "many small sprites" yields 1.
    double DrawCallsLastFrame() const override { return double(mRuns.size()); }

    void Frame(bool present) override
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(mProgram);
        glBindVertexArray(mVertexArray);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glEnable(GL_BLEND);
        // Each run draws its quads in one call; the byte offset into the index buffer is firstQuad
        // × 6 indices × 4 bytes, so a run starting at quad 616 begins at byte 14784.
        for (const Run& run : mRuns) {
            // Straight-alpha blending: alpha uses (src α, 1 − src α), additive uses (src α, 1);
            // the textures hold unpremultiplied pixels to match.
            glBlendFunc(GL_SRC_ALPHA, run.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            glDrawElements(GL_TRIANGLES, GLsizei(run.quads * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(uintptr_t(run.firstQuad) * 6 * sizeof(uint32_t)));
        }
        // Without `present` the frame stays in the back buffer for `ReadFrame`.
        if (present) SDL_GL_SwapWindow(mWindow);
    }

    std::vector<uint8_t> ReadFrame() override
    {
        std::vector<uint8_t> rows(kWidth * kHeight * 4), rgba(rows.size());
        // Rows of 1024 × 4 bytes need no padding; alignment 1 keeps the packing exact whatever the
        // setting was before.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // `glReadPixels` returns the bottom row first; copying row y from row 767 − y gives
        // top-first order like the other contenders.
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(&rgba[size_t(y) * kWidth * 4], &rows[size_t(kHeight - 1 - y) * kWidth * 4], kWidth * 4);
        return rgba;
    }

private:
    struct Vertex {
        float x, y, u, v;
        // On a little-endian machine a 0xAARRGGBB value sits in memory as B, G, R, A, which the
        // GL_BGRA attribute size turns into RGBA for the shader.
        uint32_t colour; // ARGB, read as BGRA bytes
    };
    // A stretch of consecutive quads sharing one blend mode, counted in quads from the start of
    // the vertex buffer.
    struct Run {
        bool additive;
        uint32_t firstQuad, quads;
    };

    bool CreateProgram()
    {
        // The vertex program turns window pixels into clip space with y flipped: (0, 0) maps to
        // (−1, 1), the top left, and (1024, 768) maps to (1, −1).
        static const char* vertexText = R"(#version 330 core
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
out vec2 vUv;
out vec4 vColour;
void main()
{
    gl_Position = vec4(pos.x * (2.0 / 1024.0) - 1.0, 1.0 - pos.y * (2.0 / 768.0), 0.0, 1.0);
    vUv = uv;
    vColour = colour;
}
)";
        // The output is the vertex colour times the texel, the same modulation the other two
        // contenders apply.
        static const char* pixelText = R"(#version 330 core
uniform sampler2D picture;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
void main()
{
    fragColour = vColour * texture(picture, vUv);
}
)";
        static_assert(kWidth == 1024 && kHeight == 768, "the floor's vertex program maps 1024 x 768 pixels");
        mProgram = glCreateProgram();
        // Each shader is compiled and attached, then flagged for deletion; GL frees it together
        // with the program. Only the link status is checked.
        for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, vertexText}, std::pair{GL_FRAGMENT_SHADER, pixelText}}) {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(mProgram, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(mProgram);
        GLint linked = 0;
        glGetProgramiv(mProgram, GL_LINK_STATUS, &linked);
        if (!linked) std::printf("floor: the program does not link\n");
        return linked != 0;
    }

    // Uploads the strip; returns the left edge of every picture on it (the
    // glyph page and the white texel last).
    std::vector<int> CreateStrip(const Scene& scene)
    {
        // The scene's pictures first, in index order, so `left[texture]` is the sprite's picture;
        // then the glyph page, then the white texel.
        std::vector<const Picture*> parts;
        for (const Picture& p : scene.pictures) parts.push_back(&p);
        const Picture glyphs = MakeFontPage();
        const Picture white{1, 1, {0xFFFFFFFFu}};
        parts.push_back(&glyphs);
        parts.push_back(&white);
        std::vector<int> left;
        mStripW = 0;
        mStripH = 0;
        // The pictures are placed side by side from x = 0. For the battlefield mix the widths 256,
        // 64, 32, 24, 128 and 1 give left edges 0, 256, 320, 352, 376 and 504, and a strip of 505
        // × 192.
        for (const Picture* p : parts) {
            left.push_back(mStripW);
            mStripW += p->w;
            mStripH = std::max(mStripH, p->h);
        }
        // Starts transparent, so the space below a shorter picture is empty.
        std::vector<uint32_t> strip(size_t(mStripW) * mStripH, 0);
        for (size_t i = 0; i < parts.size(); ++i)
            for (int y = 0; y < parts[i]->h; ++y)
                std::copy_n(&parts[i]->argb[size_t(y) * parts[i]->w], parts[i]->w, &strip[size_t(y) * mStripW + left[i]]);
        glGenTextures(1, &mTexture);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        // Nearest filtering and clamping keep each quad's texels inside its own picture, so no
        // neighbour on the strip bleeds in.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // BGRA with 8_8_8_8_REV reads each 32-bit 0xAARRGGBB value correctly on any byte order.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mStripW, mStripH, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     strip.data());
        return left;
    }

    void AddQuad(std::vector<Vertex>& out, bool additive, float x, float y, float w, float h, float sx, float sy,
                 float sw, float sh, uint32_t colour)
    {
        // A new run opens only when the blend mode changes, so runs keep the scene's order while
        // merging quads from different pictures.
        if (mRuns.empty() || mRuns.back().additive != additive)
            mRuns.push_back({additive, uint32_t(out.size() / 4), 0});
        ++mRuns.back().quads;
        // Texture coordinates are the source rectangle divided by the strip size; an atlas cell at
        // x 256..272 on a 505-wide strip gives u from about 0.507 to 0.539.
        const float u0 = sx / mStripW, u1 = (sx + sw) / mStripW, v0 = sy / mStripH, v1 = (sy + sh) / mStripH;
        out.push_back({x, y, u0, v0, colour});
        out.push_back({x + w, y, u1, v0, colour});
        out.push_back({x + w, y + h, u1, v1, colour});
        // Corners go top left, top right, bottom right, bottom left; the index pattern relies on
        // this order.
        out.push_back({x, y + h, u0, v1, colour});
    }

    // The quads in the scene's order: sprites, rectangles, glyphs.
    void BuildQuads(const Scene& scene, const std::vector<int>& left)
    {
        std::vector<Vertex> vertices;
        for (const Sprite& s : scene.sprites)
            AddQuad(vertices, s.additive, s.x, s.y, float(s.srcW), float(s.srcH), float(left[s.texture] + s.srcX),
                    float(s.srcY), float(s.srcW), float(s.srcH), s.colour);
        // The source is a 0.5 × 0.5 square centred in the 1 × 1 texel, so nearest sampling always
        // hits white and each rectangle keeps exactly its own colour.
        const float whiteX = float(left.back()) + 0.25f; // well inside the white texel
        for (const Rect& r : scene.rects) AddQuad(vertices, false, r.x, r.y, r.w, r.h, whiteX, 0.25f, 0.5f, 0.5f, r.colour);
        // The glyph page is the second-to-last part of the strip, just before the white texel.
        const float glyphsX = float(left[left.size() - 2]);
        float x = scene.textX, y = scene.textY;
        for (char c : scene.text) {
            if (c == '\n') {
                x = scene.textX;
                y += 12;
                continue;
            }
            if (c != ' ')
                AddQuad(vertices, false, x, y, 8, 12, glyphsX + float((c - 32) % 16 * 8), float((c - 32) / 16 * 12), 8,
                        12, 0xFFFFFFFFu);
            x += 8;
        }
        std::vector<uint32_t> indices;
        for (uint32_t q = 0; q < vertices.size() / 4; ++q)
            for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + corner);
        // The vertex array records the element buffer binding and the three attribute layouts, so
        // `Frame` only needs to bind it.
        glGenVertexArrays(1, &mVertexArray);
        glBindVertexArray(mVertexArray);
        glGenBuffers(2, mBuffers);
        glBindBuffer(GL_ARRAY_BUFFER, mBuffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mBuffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glEnableVertexAttribArray(2);
        // Size GL_BGRA with normalised bytes turns the packed colour into RGBA floats in 0..1.
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, colour)));
    }

    SDL_Window* mWindow;
    SDL_GLContext mContext = nullptr;
    GLuint mProgram = 0;
    GLuint mTexture = 0;
    GLuint mVertexArray = 0;
    GLuint mBuffers[2] = {0, 0};
    // Strip size in texels, set by `CreateStrip` and used by `AddQuad` to scale coordinates, so
    // the strip must be built before the quads.
    int mStripW = 0, mStripH = 0;
    // Filled by `AddQuad` in drawing order; its size is the draw calls per frame.
    std::vector<Run> mRuns;
    bool mReady = false;
};

// Wall-clock time, and the CPU time of the whole process (the calling thread
// and the GL driver's rasteriser threads): on a machine shared with other
// work the wall clock swings with their load, the CPU time much less.
double CpuSeconds()
{
    // POSIX per-process CPU clock, which includes every thread of the process.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Timing {
    int frames = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    double drawCalls = 0;
    // Both rates return 0 instead of dividing by zero.
    double Fps() const { return seconds > 0 ? frames / seconds : 0; }
    double CpuMsPerFrame() const { return frames > 0 ? 1000.0 * cpuSeconds / frames : 0; }
};

// Draws presented frames for about `seconds` (at least two frames). The
// software rasteriser works behind the caller: the slice starts with nothing
// pending and ends once its frames are finished, so no frame's work spills
// into the other contender's time.
Timing RunSlice(Contender& c, const char* name, double seconds)
{
    c.Activate();
    // Finishing the previous contender's queued work first keeps it out of this slice's time.
    glFinish();
    CALLGRIND_ZERO_STATS;
    Timing t;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    // The loop stops once the time is up and at least two frames have been drawn, so even a slow
    // contender gives a rate.
    while (t.seconds < seconds || t.frames < 2) {
        c.Frame(true);
        t.drawCalls += c.DrawCallsLastFrame();
        ++t.frames;
        t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Waits for the queued frames, then measures time again, so the slice's total includes all of
    // its frames' work.
    glFinish();
    t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpuSeconds = CpuSeconds() - cpuStart;
    const std::string dump = std::string(name) + " " + std::to_string(t.frames) + " frames";
    CALLGRIND_DUMP_STATS_AT(dump.c_str());
    (void)dump;
    return t;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // With an even count the middle two are averaged: {4, 1, 3, 2} gives 2.5; empty gives 0.
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    // bench_sprites [output folder] [part of a scene name] [rounds]
    const std::string outDir = argc > 1 ? argv[1] : ".";
    const std::string only = argc > 2 ? argv[2] : "";
    // A non-number or a value below 1 gives one round.
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : kRounds;
    // The pictures of every scene and the font files are written there.
    std::error_code folderError;
    std::filesystem::create_directories(outDir, folderError);
    if (folderError || !std::filesystem::is_directory(outDir)) {
        std::fprintf(stderr, "bench_sprites: cannot use %s as the output folder: %s\n", outDir.c_str(),
                     folderError ? folderError.message().c_str() : "not a folder");
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    render::RenderGL::SetWindowAttributes();
    // The window is hidden; all three contenders render into it with their own contexts.
    SDL_Window* window = SDL_CreateWindow("bench_sprites", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        std::printf("no window: %s\n", SDL_GetError());
        return 1;
    }
    const std::string fontPath = WriteFontFiles(outDir);
    if (fontPath.empty()) {
        std::fprintf(stderr, "bench_sprites: cannot write the font files in %s\n", outDir.c_str());
        return 1;
    }
    std::printf("%d rounds of %.2f s per contender and scene, the contenders' order rotating from round to round.\n"
                "fps: frames per wall-clock second over all rounds; x SDL, x floor: median over the rounds of the\n"
                "engine's speed / that contender's speed (above 1: the engine is faster); cpu: process CPU ms per frame\n"
                "(all threads); dr: device draw calls per frame\n",
                rounds, kSecondsPerSlice);
    std::printf("%-32s %7s %7s %7s %7s %7s %7s %7s %7s %6s %6s %6s %8s %8s\n", "scene", "eng fps", "SDL fps", "flr fps",
                "x SDL", "x floor", "eng cpu", "SDL cpu", "flr cpu", "eng dr", "SDL dr*", "flr dr", "diff SDL**",
                "diff flr**");
    // The vector returned by `MakeScenes` lives until the loop ends, so the contenders' scene
    // references stay valid for each scene.
    for (const Scene& scene : MakeScenes()) {
        // The second argument selects scenes whose name contains it; "battle", for instance, runs
        // only the battlefield mix.
        if (!only.empty() && std::string(scene.name).find(only) == std::string::npos) continue;
        EngineContender engine(window, scene, fontPath, outDir);
        SdlContender sdl(window, scene);
        FloorContender floor(window, scene);
        // A scene runs only when all three contenders are ready, so every row compares the same
        // three.
        if (!engine.Ready() || !sdl.Ready() || !floor.Ready()) {
            std::printf("%-34s could not be set up\n", scene.name);
            continue;
        }
        struct Entry {
            Contender* contender;
            const char* name;
            Timing total;
            std::vector<double> ratios; // engine speed / this one's, per round
            std::vector<uint8_t> pixels;
        };
        Entry entries[3] = {{&engine, "engine", {}, {}, {}}, {&sdl, "sdl", {}, {}, {}}, {&floor, "floor", {}, {}, {}}};
        for (Entry& e : entries) {
            e.contender->Activate();
            // The first frame pays for one-time setup and is left out of the timing.
            e.contender->Frame(true); // warm-up: programs, textures, buffers
        }
        for (int round = 0; round < rounds; ++round) {
            // Rotating order: no contender always runs right after another.
            Timing slices[3];
            for (int k = 0; k < 3; ++k) {
                // The order is 0, 1, 2 in round 0, then 1, 2, 0, then 2, 0, 1, so each contender
                // follows each other one equally often over three rounds.
                const int i = (round + k) % 3;
                slices[i] = RunSlice(*entries[i].contender, entries[i].name, kSecondsPerSlice);
            }
            for (int i = 0; i < 3; ++i) {
                Entry& e = entries[i];
                // The engine's fps over this contender's fps in the same round; the engine's own
                // entry is always 1, and 0 when this contender drew nothing.
                e.ratios.push_back(slices[i].Fps() > 0 ? slices[0].Fps() / slices[i].Fps() : 0);
                e.total.frames += slices[i].frames;
                e.total.seconds += slices[i].seconds;
                e.total.cpuSeconds += slices[i].cpuSeconds;
                e.total.drawCalls += slices[i].drawCalls;
            }
        }
        for (Entry& e : entries) {
            e.contender->Activate();
            // Drawn without presenting, so the read returns the frame just drawn.
            e.contender->Frame(false);
            e.pixels = e.contender->ReadFrame();
            SavePng(e.pixels, outDir + "/" + FileName(e.name, scene.name));
            e.contender->Frame(true);
        }
        const Timing& ours = entries[0].total;
        const Timing& theirs = entries[1].total;
        const Timing& floorTotal = entries[2].total;
        // Rates are totals over all rounds; the speed ratios are medians of the per-round ratios;
        // draw calls are per-frame averages.
        std::printf("%-32s %7.1f %7.1f %7.1f %6.2fx %6.2fx %7.2f %7.2f %7.2f %6.1f %6.1f %6.1f %9.2f%% %9.2f%%\n",
                    scene.name, ours.Fps(), theirs.Fps(), floorTotal.Fps(), Median(entries[1].ratios),
                    Median(entries[2].ratios), ours.CpuMsPerFrame(), theirs.CpuMsPerFrame(),
                    floorTotal.CpuMsPerFrame(), ours.drawCalls / ours.frames, theirs.drawCalls / theirs.frames,
                    floorTotal.drawCalls / floorTotal.frames, 100.0 * DifferingShare(entries[0].pixels, entries[1].pixels),
                    100.0 * DifferingShare(entries[0].pixels, entries[2].pixels));
        std::fflush(stdout);
    }
    std::printf("* SDL_Renderer does not report draw calls: its column counts the runs its batching rule merges.\n");
    std::printf("** pixels of the last frames whose colour differs by more than 6 of 255 from the engine's.\n");
    resource::ResourceManager::Instance();
    delete &resource::ResourceManager::Instance();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
