// Sprite throughput: the engine's command buffer on the OpenGL back end
// against SDL_Renderer (OpenGL driver, batching on) on the same window, vsync
// off, in one run. Prints frames per second, device draw calls per frame and
// the ratio, and writes each contender's last frame as PNG.
#include "Core/Render/BMFont.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/Texture.h"
#include "Core/Resource/ResourceManager.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kSecondsPerRun = 1.5;

// Pixels handed straight to a texture.
class PixelImage : public render::ImageData {
public:
    PixelImage(uint32_t w, uint32_t h, std::vector<uint32_t> argb) : mPixels(std::move(argb))
    {
        mWidth = w;
        mHeight = h;
        mValid = true;
    }
    KVResultEnum Load(base::Stream&, const std::u16string&) override { return KV_OK; }
    KVResultEnum CopyTo(uint32_t* pixels, uint32_t pitch, render::HitMask&) override
    {
        for (uint32_t y = 0; y < mHeight; ++y)
            std::memcpy(reinterpret_cast<uint8_t*>(pixels) + y * pitch, &mPixels[y * mWidth], mWidth * 4);
        return KV_OK;
    }

private:
    std::vector<uint32_t> mPixels;
};

struct Picture {
    int w, h;
    std::vector<uint32_t> argb;
};

Picture MakeBall(int size, uint32_t colour)
{
    Picture p{size, size, std::vector<uint32_t>(size * size)};
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            const uint32_t a = d >= 1 ? 0 : static_cast<uint32_t>(255 * (1 - d * d));
            p.argb[y * size + x] = (a << 24) | (colour & 0xFFFFFF);
        }
    return p;
}

Picture MakeAtlas() // 4 × 4 cells of 16 × 16 in different colours
{
    Picture p{64, 64, std::vector<uint32_t>(64 * 64)};
    for (int cell = 0; cell < 16; ++cell) {
        const Picture ball = MakeBall(16, 0x204060u * (cell + 1) ^ 0xC08020u);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) p.argb[(cell / 4 * 16 + y) * 64 + cell % 4 * 16 + x] = ball.argb[y * 16 + x];
    }
    return p;
}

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
    Picture p{128, 96, std::vector<uint32_t>(128 * 96, 0)};
    for (int c = 32; c < 128; ++c) {
        const int gx = (c - 32) % 16 * 8, gy = (c - 32) / 16 * 12;
        for (int y = 1; y < 11; ++y)
            for (int x = 1; x < 7; ++x)
                if (c != 32 && ((x * 3 + y * c) % 5 < 2 || x == 1 || y == 10)) p.argb[(gy + y) * 128 + gx + x] = 0xFFFFFFFF;
    }
    return p;
}

// One drawing of a scene, common to both contenders.
struct Sprite {
    int texture; // index into the scene's pictures
    float x, y;
    int srcX, srcY, srcW, srcH;
    bool additive;
    uint32_t colour; // ARGB modulation
};
struct Rect {
    float x, y, w, h;
    uint32_t colour;
};
struct Scene {
    const char* name;
    std::vector<Picture> pictures;
    std::vector<Sprite> sprites; // drawn in order, then rects
    std::vector<Rect> rects;
    std::string text; // drawn through the font (engine) or as glyph copies (SDL), after the sprites
    float textX = 0, textY = 0;
};

uint32_t Lcg(uint32_t& s) { return s = s * 1664525u + 1013904223u; }

std::vector<Scene> MakeScenes()
{
    std::vector<Scene> scenes;
    uint32_t seed = 7;
    {
        Scene s{"many small sprites, one texture", {MakeAtlas()}, {}, {}, {}};
        for (int i = 0; i < 20000; ++i) {
            const int cell = Lcg(seed) >> 28;
            s.sprites.push_back({0, float(Lcg(seed) % (kWidth - 16)), float(Lcg(seed) % (kHeight - 16)), cell % 4 * 16,
                                 cell / 4 * 16, 16, 16, false, 0xFFFFFFFF});
        }
        scenes.push_back(std::move(s));
    }
    {
        Scene s{"two textures alternating", {MakeBall(16, 0xFF4020), MakeBall(16, 0x2080FF)}, {}, {}, {}};
        for (int i = 0; i < 5000; ++i)
            s.sprites.push_back({i % 2, float(Lcg(seed) % (kWidth - 16)), float(Lcg(seed) % (kHeight - 16)), 0, 0, 16, 16,
                                 false, 0xFFFFFFFF});
        scenes.push_back(std::move(s));
    }
    {
        Scene s{"text", {}, {}, {}, {}};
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
        for (int ty = 0; ty < 4; ++ty)
            for (int tx = 0; tx < 4; ++tx) s.sprites.push_back({0, tx * 256.0f, ty * 192.0f, 0, 0, 256, 192, false, 0xFFFFFFFF});
        for (int i = 0; i < 600; ++i) {
            const int sheet = 1 + (Lcg(seed) >> 30) % 3;
            const Picture& p = s.pictures[sheet];
            const int cell = Lcg(seed) >> 28;
            const bool atlas = sheet == 1;
            s.sprites.push_back({sheet, float(Lcg(seed) % (kWidth - 32)), float(i * kHeight / 600), atlas ? cell % 4 * 16 : 0,
                                 atlas ? cell / 4 * 16 : 0, atlas ? 16 : p.w, atlas ? 16 : p.h, false, 0xFFFFFFFF});
        }
        for (int i = 0; i < 300; ++i)
            s.sprites.push_back({2, float(Lcg(seed) % (kWidth - 32)), float(Lcg(seed) % (kHeight - 32)), 0, 0, 32, 32, true,
                                 0x80FFFFFF});
        for (int i = 0; i < 100; ++i) {
            const float x = float(Lcg(seed) % (kWidth - 24)), y = float(Lcg(seed) % (kHeight - 4));
            s.rects.push_back({x, y, 24, 3, 0xFF200000});
            s.rects.push_back({x, y, float(Lcg(seed) % 24), 3, 0xFF20E020});
        }
        s.text = "Wave 7 of 12   Gold 1450   Lives 18\n";
        s.textX = 12;
        s.textY = 740;
        scenes.push_back(std::move(s));
    }
    return scenes;
}

struct Result {
    double fps;
    double drawCalls;
};

bool SavePng(const std::vector<uint8_t>& rgba, const std::string& path)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), kWidth, kHeight, 32, kWidth * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

std::string FileName(const char* contender, const char* scene)
{
    std::string name = std::string("sprites_") + contender + "_";
    for (const char* c = scene; *c; ++c) name += (*c == ' ' || *c == ',') ? '_' : *c;
    return name + ".png";
}

// ---- the engine

std::string WriteFontFiles(const std::string& dir)
{
    const Picture page = MakeFontPage();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(page.argb.data()), page.w, page.h, 32,
                                                        page.w * 4, SDL_PIXELFORMAT_ARGB8888);
    IMG_SavePNG(s, (dir + "/bench_font_page.png").c_str());
    SDL_FreeSurface(s);
    std::string xml = R"(<font><info face="Bench" size="12" bold="0" italic="0" charset="" unicode="1" stretchH="100" smooth="0" aa="1" padding="0,0,0,0" spacing="0,0" outline="0"/>
<common lineHeight="12" base="10" scaleW="128" scaleH="96" pages="1" packed="0" alphaChnl="0" redChnl="4" greenChnl="4" blueChnl="4"/>
<pages><page id="0" file="bench_font_page.png"/></pages><chars>)";
    for (int c = 32; c < 128; ++c)
        xml += "<char id=\"" + std::to_string(c) + "\" x=\"" + std::to_string((c - 32) % 16 * 8) + "\" y=\"" +
               std::to_string((c - 32) / 16 * 12) +
               "\" width=\"8\" height=\"12\" xoffset=\"0\" yoffset=\"0\" xadvance=\"8\" page=\"0\" chnl=\"15\"/>";
    xml += "</chars></font>";
    FILE* f = std::fopen((dir + "/bench_font.fnt").c_str(), "wb");
    std::fwrite(xml.data(), 1, xml.size(), f);
    std::fclose(f);
    return dir + "/bench_font";
}

Result RunEngine(SDL_Window* window, const Scene& scene, const std::string& fontPath, const std::string& pngPath)
{
    render::RenderGL gl;
    render::RenderInitParams params;
    params.width = kWidth;
    params.height = kHeight;
    if (gl.InitRender(window, params) != KV_OK) return {0, 0};
    std::vector<std::unique_ptr<render::Texture>> textures;
    std::vector<render::Image> images;
    for (const Picture& p : scene.pictures) {
        std::unique_ptr<render::Texture> t;
        gl.CreateTexture(t);
        PixelImage data(p.w, p.h, p.argb);
        t->CreateFromImage(data);
        images.push_back(render::Image::FromTexture(t.get()));
        textures.push_back(std::move(t));
    }
    render::BMFont* font = nullptr;
    resource::ResourceHandle<render::BMFont> fontHandle;
    const std::u16string text(scene.text.begin(), scene.text.end());
    if (!scene.text.empty()) {
        fontHandle = resource::ResourceManager::Instance().Get<render::BMFont>(std::u16string(fontPath.begin(), fontPath.end()));
        fontHandle->SetRenderer(&gl);
        if (fontHandle->Load() != KV_OK) return {0, 0};
        font = fontHandle.Get();
    }
    auto frame = [&](bool present) {
        if (!gl.CheckDevice()) return;
        gl.BeginFrame();
        {
            render::Graphics g(&gl);
            const float black[4] = {0, 0, 0, 1};
            g.Clear(render::ClearTarget, black);
            for (const Sprite& s : scene.sprites) {
                g.SetBlendMode(s.additive ? render::BlendAdditive : render::BlendAlpha);
                g.SetColour(((s.colour >> 16) & 0xFF) / 255.0f, ((s.colour >> 8) & 0xFF) / 255.0f, (s.colour & 0xFF) / 255.0f,
                            (s.colour >> 24) / 255.0f);
                const float src[4] = {float(s.srcX), float(s.srcY), float(s.srcW), float(s.srcH)};
                g.DrawImagePart(images[s.texture], src, s.x, s.y, float(s.srcW), float(s.srcH));
            }
            g.SetBlendMode(render::BlendAlpha);
            for (const Rect& r : scene.rects) {
                g.SetColour(((r.colour >> 16) & 0xFF) / 255.0f, ((r.colour >> 8) & 0xFF) / 255.0f, (r.colour & 0xFF) / 255.0f,
                            (r.colour >> 24) / 255.0f);
                g.FillRect(r.x, r.y, r.w, r.h);
            }
            if (font) {
                g.SetColour(1, 1, 1, 1);
                g.SetFont(font);
                g.DrawText(text).Translate(scene.textX, scene.textY);
            }
        }
        gl.EndFrame();
        if (present) gl.RecordPresent();
        gl.Execute();
    };
    frame(true); // warm-up
    int frames = 0;
    double drawCalls = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    while (elapsed < kSecondsPerRun) {
        frame(true);
        drawCalls += gl.LastFrameStats().drawCalls;
        ++frames;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    frame(false);
    SavePng(gl.ReadPixels(0, 0, kWidth, kHeight), pngPath);
    gl.DoPresent();
    fontHandle.Reset();
    return {frames / elapsed, drawCalls / frames};
}

// ---- SDL_Renderer

// SDL_Renderer exposes no draw-call count; with batching on, its OpenGL
// driver issues one draw per run of copies with the same texture and blend
// mode and one per run of filled rectangles: this counts those runs.
double SdlDrawRuns(const Scene& scene)
{
    int runs = 0;
    int lastTexture = -2;
    bool lastAdditive = false;
    for (const Sprite& s : scene.sprites) {
        if (s.texture != lastTexture || s.additive != lastAdditive) ++runs;
        lastTexture = s.texture;
        lastAdditive = s.additive;
    }
    if (!scene.rects.empty()) runs += 1;
    if (!scene.text.empty()) runs += 1;
    return runs + 1; // the clear
}

Result RunSdl(SDL_Window* window, const Scene& scene, const std::string& pngPath)
{
    SDL_GL_ResetAttributes();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) {
        std::printf("SDL_Renderer unavailable: %s\n", SDL_GetError());
        return {0, 0};
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    if (std::strcmp(info.name, "opengl") != 0) std::printf("note: SDL_Renderer driver is %s\n", info.name);
    std::vector<SDL_Texture*> textures;
    for (const Picture& p : scene.pictures) {
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.w, p.h);
        SDL_UpdateTexture(t, nullptr, p.argb.data(), p.w * 4);
        textures.push_back(t);
    }
    SDL_Texture* fontPage = nullptr;
    if (!scene.text.empty()) {
        const Picture page = MakeFontPage();
        fontPage = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, page.w, page.h);
        SDL_UpdateTexture(fontPage, nullptr, page.argb.data(), page.w * 4);
        SDL_SetTextureBlendMode(fontPage, SDL_BLENDMODE_BLEND);
    }
    auto frame = [&](bool present) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Sprite& s : scene.sprites) {
            SDL_Texture* t = textures[s.texture];
            SDL_SetTextureBlendMode(t, s.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(t, (s.colour >> 16) & 0xFF, (s.colour >> 8) & 0xFF, s.colour & 0xFF);
            SDL_SetTextureAlphaMod(t, s.colour >> 24);
            const SDL_Rect src{s.srcX, s.srcY, s.srcW, s.srcH};
            const SDL_FRect dst{s.x, s.y, float(s.srcW), float(s.srcH)};
            SDL_RenderCopyF(r, t, &src, &dst);
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (const Rect& rc : scene.rects) {
            SDL_SetRenderDrawColor(r, (rc.colour >> 16) & 0xFF, (rc.colour >> 8) & 0xFF, rc.colour & 0xFF, rc.colour >> 24);
            const SDL_FRect f{rc.x, rc.y, rc.w, rc.h};
            SDL_RenderFillRectF(r, &f);
        }
        float x = scene.textX, y = scene.textY;
        for (char c : scene.text) {
            if (c == '\n') {
                x = scene.textX;
                y += 12;
                continue;
            }
            if (c != ' ') {
                const SDL_Rect src{(c - 32) % 16 * 8, (c - 32) / 16 * 12, 8, 12};
                const SDL_FRect dst{x, y, 8, 12};
                SDL_RenderCopyF(r, fontPage, &src, &dst);
            }
            x += 8;
        }
        if (present) SDL_RenderPresent(r);
    };
    frame(true);
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    while (elapsed < kSecondsPerRun) {
        frame(true);
        ++frames;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    frame(false);
    std::vector<uint8_t> rgba(kWidth * kHeight * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), kWidth * 4);
    SavePng(rgba, pngPath);
    SDL_RenderPresent(r);
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    if (fontPage) SDL_DestroyTexture(fontPage);
    SDL_DestroyRenderer(r);
    return {frames / elapsed, SdlDrawRuns(scene)};
}

} // namespace

int main(int argc, char** argv)
{
    const std::string outDir = argc > 1 ? argv[1] : ".";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    render::RenderGL::SetWindowAttributes();
    SDL_Window* window = SDL_CreateWindow("bench_sprites", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        std::printf("no window: %s\n", SDL_GetError());
        return 1;
    }
    const std::string fontPath = WriteFontFiles(outDir);
    std::printf("%-34s %12s %12s %10s %12s %12s\n", "scene", "engine fps", "SDL fps", "fps ratio", "engine draws",
                "SDL draws*");
    for (const Scene& scene : MakeScenes()) {
        render::RenderGL::SetWindowAttributes();
        const Result ours = RunEngine(window, scene, fontPath, outDir + "/" + FileName("engine", scene.name));
        const Result sdl = RunSdl(window, scene, outDir + "/" + FileName("sdl", scene.name));
        std::printf("%-34s %12.1f %12.1f %9.2fx %12.1f %12.1f\n", scene.name, ours.fps, sdl.fps,
                    sdl.fps > 0 ? ours.fps / sdl.fps : 0.0, ours.drawCalls, sdl.drawCalls);
    }
    std::printf("* SDL_Renderer does not report draw calls: its column counts the runs its batching rule merges.\n");
    resource::ResourceManager::Instance();
    delete &resource::ResourceManager::Instance();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
