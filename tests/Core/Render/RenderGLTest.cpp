#include "Core/Render/BMFont.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Render/Graphics.h"
#include "Core/Base/StringConvert.h"
#include "Core/Render/ImageData.h"
#include "SmallFont.h"
#include "TestSupport.h"

#include <SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using render::Graphics;
using render::Image;

constexpr int kWidth = 96;
constexpr int kHeight = 72;

// Headless frames on a hidden window (SDL's offscreen driver, software GL).
class RenderGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        render::RenderGL::SetWindowAttributes();
        window = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        gl = std::make_unique<render::RenderGL>();
        ASSERT_EQ(gl->InitRender(window, test::Params(kWidth, kHeight)), KV_OK);
    }
    void TearDown() override
    {
        textures.clear();
        gl.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Image MakeImage(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb)
    {
        std::unique_ptr<render::Texture> t;
        gl->CreateTexture(t);
        test::BytesStream s(test::MakeDds(w, h, nullptr, argb));
        render::ImageDataDDS data;
        EXPECT_EQ(data.Load(s, u".dds"), KV_OK);
        EXPECT_EQ(t->CreateFromImage(data), KV_OK);
        textures.push_back(std::move(t));
        return Image::FromTexture(textures.back().get());
    }

    // Records a frame cleared to `clear` (ARGB), executes it without presenting.
    void Frame(uint32_t clear, const std::function<void(Graphics&)>& draw)
    {
        ASSERT_EQ(gl->BeginFrame(), KV_OK);
        {
            Graphics g(gl.get());
            const float c[4] = {((clear >> 16) & 0xFF) / 255.0f, ((clear >> 8) & 0xFF) / 255.0f, (clear & 0xFF) / 255.0f,
                                (clear >> 24) / 255.0f};
            g.Clear(render::ClearTarget, c);
            draw(g);
        }
        ASSERT_EQ(gl->EndFrame(), KV_OK);
        ASSERT_EQ(gl->Execute(), KV_OK);
    }

    // ARGB of the pixel at (x, y) of the back buffer.
    uint32_t Pixel(int x, int y)
    {
        auto p = gl->ReadPixels(x, y, 1, 1);
        return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }

    static bool Near(uint32_t a, uint32_t b, int tolerance = 1)
    {
        for (int s = 0; s < 24; s += 8)
            if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance) return false;
        return true;
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<render::RenderGL> gl;
    std::vector<std::unique_ptr<render::Texture>> textures;
};

TEST_F(RenderGLTest, SpriteAtIntegerPositionIsPixelExact)
{
    std::vector<uint32_t> pixels(5 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | (uint32_t(i * 17) << 16) | (uint32_t(255 - i * 13) << 8) | uint32_t(i * 5 + 40);
    const Image image = MakeImage(5, 3, pixels);
    Frame(0xFF000000, [&](Graphics& g) {
        g.SetBlendMode(render::BlendOpaque);
        g.DrawImage(image).Translate(10, 20);
    });
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(10 + x, 20 + y) & 0xFFFFFF, pixels[y * 5 + x] & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(Pixel(9, 20) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(15, 20) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(10, 19) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(10, 23) & 0xFFFFFF, 0u);
}

// Pixel-exact quads sample the nearest texel (the same colours, less work for
// a software rasteriser); anything placed between pixels or scaled keeps
// bilinear filtering.
TEST_F(RenderGLTest, OnlyPixelExactSpritesSampleTheNearestTexel)
{
    const Image image = MakeImage(2, 1, {0xFF000000, 0xFFFFFFFF});
    struct Case {
        const char* what;
        float x, scale;
        bool nearest;
        uint32_t secondPixel; // grey level of the pixel right of x = 10
    };
    const Case cases[] = {
        {"whole pixel, unscaled", 10.0f, 1.0f, true, 0xFF},
        {"half a pixel off", 10.5f, 1.0f, false, 0x80}, // pixel 11 centre on the texel edge
        {"twice as large", 10.0f, 2.0f, false, 0x40},   // a quarter of the way to the white texel
    };
    for (const Case& c : cases) {
        Frame(0xFF000000, [&](Graphics& g) {
            g.SetBlendMode(render::BlendOpaque);
            g.DrawImage(image).Scale(c.scale, c.scale).Translate(c.x, 20);
        });
        GLint sampler = 0;
        glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        EXPECT_EQ(sampler != 0, c.nearest) << c.what;
        EXPECT_TRUE(Near(Pixel(11, 20) & 0xFF, c.secondPixel, 2)) << c.what << ": " << std::hex << Pixel(11, 20);
    }
    // The tint program samples the same way; a custom program never takes the shortcut.
    Frame(0xFF000000, [&](Graphics& g) {
        g.SetShaderMode(Graphics::ShaderTexturedTint);
        g.DrawImage(image).Translate(10, 20);
    });
    GLint sampler = 0;
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    EXPECT_NE(sampler, 0);
    Frame(0xFF000000, [&](Graphics& g) {
        g.SetCustomShader(gl->GetTexturedTintShader());
        g.DrawImage(image).Translate(10, 20);
    });
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    EXPECT_EQ(sampler, 0);
}

TEST_F(RenderGLTest, TintAndBlendModesGiveTheExpectedColours)
{
    const Image white = MakeImage(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    const Image blue = MakeImage(4, 4, std::vector<uint32_t>(16, 0xFF0000FF));
    const Image halfGreen = MakeImage(4, 4, std::vector<uint32_t>(16, 0x8000FF00));
    Frame(0xFF333333, [&](Graphics& g) {
        g.SetColour(0.5f, 1.0f, 0.25f, 1.0f); // multiply
        g.DrawImage(white).Translate(0, 0);
        g.SetShaderMode(Graphics::ShaderTexturedTint); // full tint: the colour replaces the texture
        g.SetColour(1.0f, 0.0f, 0.0f, 1.0f);
        g.SetTint(1.0f);
        g.DrawImage(blue).Translate(10, 0);
        g.SetTint(0.0f); // no tint: the texture
        g.DrawImage(blue).Translate(20, 0);
        g.SetShaderMode(Graphics::ShaderTexturedMult);
        g.SetColour(1, 1, 1, 1);
        g.DrawImage(halfGreen).Translate(30, 0); // alpha blend over 0x33
        g.SetBlendMode(render::BlendAdditive);
        g.SetColour(0.5f, 0.25f, 0.0f, 1.0f);
        g.DrawImage(white).Translate(40, 0); // added to 0x33
    });
    EXPECT_TRUE(Near(Pixel(1, 1), 0xFF7FFF3Fu)) << std::hex << (Pixel(1, 1));
    EXPECT_TRUE(Near(Pixel(11, 1) & 0xFFFFFF, 0xFF0000u)) << std::hex << (Pixel(11, 1) & 0xFFFFFF);
    EXPECT_TRUE(Near(Pixel(21, 1) & 0xFFFFFF, 0x0000FFu)) << std::hex << (Pixel(21, 1) & 0xFFFFFF);
    EXPECT_TRUE(Near(Pixel(31, 1) & 0xFFFFFF, 0x19991Au)) << std::hex << (Pixel(31, 1) & 0xFFFFFF); // 0x33 × 0.498 + 0xFF × 0.502 on green
    EXPECT_TRUE(Near(Pixel(41, 1) & 0xFFFFFF, 0xB27233u)) << std::hex << (Pixel(41, 1) & 0xFFFFFF); // 0x33 + (0x7F, 0x3F, 0)
}

// A fully opaque image drawn with alpha blending at full alpha reaches the
// device with blending off (the rasteriser then never reads the target), and
// the picture is the one blending would give.
TEST_F(RenderGLTest, OpaqueImageAtFullAlphaDrawsWithBlendingOff)
{
    const Image opaque = MakeImage(4, 4, std::vector<uint32_t>(16, 0xFF2060A0));
    std::vector<uint32_t> edge(16, 0xFF2060A0);
    edge[15] = 0x802060A0;
    const Image translucent = MakeImage(4, 4, edge);
    struct Case {
        const char* what;
        const Image& image;
        float alpha;
        bool blending;
        uint32_t pixel; // at (1, 1), over a 0x404040 clear
    };
    const Case cases[] = {
        {"opaque, full alpha", opaque, 1.0f, false, 0x2060A0},
        {"opaque, half alpha", opaque, 0.5f, true, 0x305070},
        {"one translucent texel", translucent, 1.0f, true, 0x2060A0},
    };
    for (const Case& c : cases) {
        Frame(0xFF404040, [&](Graphics& g) {
            g.SetColour(1, 1, 1, c.alpha);
            g.DrawImage(c.image);
        });
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blending) << c.what;
        EXPECT_TRUE(Near(Pixel(1, 1) & 0xFFFFFF, c.pixel)) << c.what << ": " << std::hex << Pixel(1, 1);
    }
}

// Sprites at full colour draw through the program that only samples; the
// picture is byte for byte the one the multiplying program draws.
TEST_F(RenderGLTest, WhiteSpritesLookTheSameThroughThePlainProgram)
{
    std::vector<uint32_t> texels(16);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = (uint32_t(i * 16 + 15) << 24) | (uint32_t(i * 13) << 16) | (uint32_t(255 - i * 9) << 8) | uint32_t(i * 7);
    const Image image = MakeImage(4, 4, texels);
    auto scene = [&](Graphics& g) {
        g.DrawImage(image).Translate(3, 2);                          // pixel-exact
        g.DrawImage(image).Scale(2.5f, 1.5f).Translate(10.5f, 4);   // filtered
        g.DrawImage(image).Transform(render::AffineTransform2D()).Rotate(30).Translate(30, 10);
        g.SetBlendMode(render::BlendAdditive);
        g.DrawImage(image).Translate(5, 3);
    };
    Frame(0xFF406080, scene);
    EXPECT_EQ(gl->AppliedState().shader, gl->GetTexturedPlainShader());
    const std::vector<uint8_t> plain = gl->ReadPixels(0, 0, kWidth, kHeight);
    Frame(0xFF406080, [&](Graphics& g) {
        g.SetCustomShader(gl->GetTexturedMultShader());
        scene(g);
    });
    EXPECT_EQ(gl->AppliedState().shader, gl->GetTexturedMultShader());
    EXPECT_TRUE(gl->ReadPixels(0, 0, kWidth, kHeight) == plain);
}

TEST_F(RenderGLTest, RenderTargetDrawnScaledAboutTheCentre)
{
    // A 32 × 24 target with a red top-left and a green bottom-right corner,
    // drawn twice as large centred on the screen: the way an off-screen
    // picture is fitted to a larger screen.
    std::unique_ptr<render::Texture> target;
    gl->CreateTexture(target);
    ASSERT_EQ(target->CreateRenderTarget(32, 24), KV_OK);
    const Image red = MakeImage(2, 2, std::vector<uint32_t>(4, 0xFFFF0000));
    const Image green = MakeImage(2, 2, std::vector<uint32_t>(4, 0xFF00FF00));
    {
        Graphics rt(gl.get(), target.get()); // outside a frame: executes on finish
        const float clear[4] = {0, 0, 1, 1};
        rt.Clear(render::ClearTarget, clear);
        rt.DrawImage(red);
        rt.DrawImage(green).Translate(30, 22);
    }
    const Image picture = Image::FromTexture(target.get());
    Frame(0xFF000000, [&](Graphics& g) {
        g.SetBlendMode(render::BlendOpaque);
        auto p = g.DrawImage(picture).Scale(2, 2);
        p->alignX = 2;
        p->alignY = 2;
        p.Translate(kWidth / 2, kHeight / 2);
    });
    // Covers 16..80 × 12..60; texel centres of the corner blocks land on
    // pixels 17 and 19 (linear filtering blends at block edges).
    EXPECT_EQ(Pixel(16, 12) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(18, 14) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(40, 30) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Pixel(79, 59) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(77, 57) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(15, 12) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(80, 60) & 0xFFFFFF, 0u);
}

TEST_F(RenderGLTest, ClipRectangleLimitsDrawing)
{
    const Image white = MakeImage(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
    Frame(0xFF000000, [&](Graphics& g) {
        g.SetClipRect(2, 3, 4, 2);
        g.DrawImage(white);
        g.ClearClipRect();
        g.DrawImage(white).Translate(20, 0);
    });
    EXPECT_EQ(Pixel(2, 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(5, 4) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(1, 3) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(2, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(6, 4) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(27, 7) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(RenderGLTest, ShaderThatBecomesCurrentAgainDrawsWithItsOwnTexture)
{
    const Image red = MakeImage(4, 4, std::vector<uint32_t>(16, 0xFFFF0000));
    const Image green = MakeImage(4, 4, std::vector<uint32_t>(16, 0xFF00FF00));
    Frame(0xFF000000, [&](Graphics& g) {
        g.DrawImage(red);
        g.SetShaderMode(Graphics::ShaderTexturedTint);
        g.DrawImage(green).Translate(10, 0);
        g.SetShaderMode(Graphics::ShaderTexturedMult);
        g.DrawImage(red).Translate(20, 0);
    });
    EXPECT_EQ(Pixel(21, 1) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(RenderGLTest, ModeSwitchKeepsWhatTargetsHoldAndBuffersWork)
{
    std::unique_ptr<render::Texture> target;
    gl->CreateTexture(target);
    ASSERT_EQ(target->CreateRenderTarget(8, 8), KV_OK);
    const Image white = MakeImage(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    const Image red = MakeImage(4, 4, std::vector<uint32_t>(16, 0xFFFF0000));
    {
        Graphics rt(gl.get(), target.get());
        rt.DrawImage(red).Translate(4, 4); // drawn once before the switch, like a level's road picture
    }
    ASSERT_EQ(gl->PrepareSwitchScreenMode(), KV_OK);
    ASSERT_EQ(gl->SwitchScreenMode(test::Params(kWidth, kHeight)), KV_OK);
    {
        Graphics rt(gl.get(), target.get());
        rt.DrawImage(white);
    }
    Frame(0xFF000000, [&](Graphics& g) {
        g.SetBlendMode(render::BlendOpaque);
        g.DrawImage(Image::FromTexture(target.get())).Translate(5, 5);
    });
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);  // drawn after the switch
    EXPECT_EQ(Pixel(10, 10) & 0xFFFFFF, 0xFF0000u); // drawn before it, still there
}

TEST_F(RenderGLTest, PresentsWithVsyncUnlessTurnedOff)
{
    EXPECT_NE(SDL_GL_GetSwapInterval(), 0);   // plain (1) or adaptive (-1)
    gl.reset();
    gl = std::make_unique<render::RenderGL>();
    render::RenderInitParams params = test::Params(kWidth, kHeight);
    params.vsync = 0;
    ASSERT_EQ(gl->InitRender(window, params), KV_OK);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
}

TEST_F(RenderGLTest, DeviceThatCannotDrawWaitsInsteadOfSpinning)
{
    // A prepared mode switch that was never carried out: the check brings the
    // device back, but this frame is not drawn and the loop must not spin.
    ASSERT_EQ(gl->PrepareSwitchScreenMode(), KV_OK);
    const uint64_t before = SDL_GetTicks64();
    EXPECT_FALSE(gl->CheckDevice());
    EXPECT_GE(SDL_GetTicks64() - before, render::RenderGL::kNotDrawableWaitMs);
    EXPECT_TRUE(gl->CheckDevice());
}

TEST_F(RenderGLTest, UnfocusedFullScreenWindowKeepsDrawing)
{
    // Full screen on the offscreen driver's display, which never gives a window the focus.
    gl.reset();
    SDL_DestroyWindow(window);
    window = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const uint32_t flags = SDL_GetWindowFlags(window);
    ASSERT_NE(flags & SDL_WINDOW_FULLSCREEN, 0u);
    ASSERT_EQ(flags & (SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MINIMIZED), 0u);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    gl = std::make_unique<render::RenderGL>();
    ASSERT_EQ(gl->InitRender(window, test::Params(width, height)), KV_OK);

    // A render target filled before the check keeps its pixels: nothing is released.
    std::unique_ptr<render::Texture> target;
    gl->CreateTexture(target);
    ASSERT_EQ(target->CreateRenderTarget(4, 4), KV_OK);
    const Image white = MakeImage(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    {
        Graphics rt(gl.get(), target.get());
        rt.DrawImage(white);
    }
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(gl->CheckDevice()) << frame;
    EXPECT_FALSE(gl->IsDeviceLost());
    Frame(0xFF000000, [&](Graphics& g) {
        g.SetBlendMode(render::BlendOpaque);
        g.DrawImage(Image::FromTexture(target.get())).Translate(10, 20);
    });
    EXPECT_EQ(Pixel(10, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(13, 23) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(14, 20) & 0xFFFFFF, 0u);
}

TEST_F(RenderGLTest, TextLineHasTheWidthTheFontFileImplies)
{
    // "A" is 3 × 5 with advance 4, "B" 4 × 5 with advance 5, kerning A->B -1.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kv_font_" + std::to_string(getpid()));
    test::WriteSmallFont(dir);
    {
        auto font = resource::ResourceManager::Instance().Get<render::BMFont>(base::ConvertToWide((dir / "small").string()));
        ASSERT_TRUE(font);
        font->SetRenderer(gl.get());
        ASSERT_EQ(font->Load(), KV_OK);
        const std::u16string text = u"ABA";
        float width = 0;
        Frame(0xFF000000, [&](Graphics& g) {
            g.SetFont(font.Get());
            auto p = g.DrawText(text).Translate(10, 10);
            p->outWidth = &width;
        });
        EXPECT_FLOAT_EQ(width, 4 + 5 - 1 + 4); // measured with kerning
        // Drawn without kerning: A at 10..12, B at 14..17, A at 19..21, rows 11..15.
        for (int x : {10, 12, 14, 17, 19, 21}) EXPECT_EQ(Pixel(x, 11) & 0xFFFFFF, 0xFFFFFFu) << x;
        for (int x : {9, 13, 18, 22}) EXPECT_EQ(Pixel(x, 11) & 0xFFFFFF, 0u) << x;
        EXPECT_EQ(Pixel(10, 10) & 0xFFFFFF, 0u);
        EXPECT_EQ(Pixel(10, 15) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(Pixel(10, 16) & 0xFFFFFF, 0u);
    }
    delete &resource::ResourceManager::Instance();
    std::filesystem::remove_all(dir);
}

// A shader loaded from program files, with its own "color2" value (as the
// enemy shader has): the pixel program multiplies the texture by it.
class Color2Shader : public render::ShaderTextured {
public:
    KVResultEnum BindVariables() override
    {
        color2 = AddVector4("color2");
        if (!color2) return KV_FAIL;
        return render::ShaderTextured::BindVariables();
    }
    render::ShaderVector4Variable* color2 = nullptr;
};

TEST_F(RenderGLTest, FileShaderWithItsOwnVariable)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kv_shader_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "MobVS.glsl") << R"(#version 330 core
uniform mat4 Proj;
in vec4 pos; in vec4 diff; in vec2 tutv;
out vec4 vColour; out vec2 vTexCoord;
void main() { gl_Position = Proj * pos; vColour = diff; vTexCoord = tutv; })";
    std::ofstream(dir / "MobPS.glsl") << R"(#version 330 core
uniform sampler2D TextureSampler;
uniform vec4 color2;
in vec4 vColour; in vec2 vTexCoord;
out vec4 fragColour;
void main() { fragColour = vColour * texture(TextureSampler, vTexCoord) * color2; })";
    std::ofstream(dir / "BadVS.glsl") << "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }";
    std::ofstream(dir / "BadPS.glsl") << "#version 330 core\nout vec4 c; void main() { c = vec4(1.0); }";
    const Image white = MakeImage(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    {
        auto shader = resource::ResourceManager::Instance().Get<Color2Shader>(base::ConvertToWide((dir / "Mob").string()));
        shader->SetRender(gl.get());
        ASSERT_EQ(shader->Load(), KV_OK);
        // A textured program without "TextureSampler" cannot bind its variables.
        auto bad = resource::ResourceManager::Instance().Get<render::ShaderTextured>(base::ConvertToWide((dir / "Bad").string()));
        bad->SetRender(gl.get());
        EXPECT_NE(bad->Load(), KV_OK);

        shader->color2->Set({0.0f, 1.0f, 0.5f, 1.0f});
        Frame(0xFF000000, [&](Graphics& g) {
            g.SetBlendMode(render::BlendOpaque);
            g.SetCustomShader(shader.Get());
            g.DrawImage(white);
            g.SetCustomShader(nullptr);
            g.DrawImage(white).Translate(10, 0);
        });
        EXPECT_TRUE(Near(Pixel(1, 1) & 0xFFFFFF, 0x00FF7Fu)) << std::hex << Pixel(1, 1);
        EXPECT_EQ(Pixel(11, 1) & 0xFFFFFF, 0xFFFFFFu);
    }
    delete &resource::ResourceManager::Instance();
    std::filesystem::remove_all(dir);
}

// The enemy shader the demo data ships tints the picture by its fill colour,
// as strongly as that colour's alpha says: alpha 0 (or white) leaves it alone.
TEST_F(RenderGLTest, ShippedEnemyShaderTintsByItsColour)
{
    const Image white = MakeImage(4, 4, std::vector<uint32_t>(16, 0xFF808080));
    {
        auto shader = resource::ResourceManager::Instance().Get<Color2Shader>(
            base::ConvertToWide(std::string(KV_SOURCE_DIR) + "/data/td/Shaders/MobShader/DX/"));
        shader->SetRender(gl.get());
        ASSERT_EQ(shader->Load(), KV_OK);
        const struct {
            float fill[4];
            uint32_t expected;
        } cases[] = {
            {{1.0f, 0.0f, 0.0f, 0.0f}, 0x808080u},
            {{1.0f, 1.0f, 1.0f, 1.0f}, 0x808080u},
            {{1.0f, 0.0f, 0.0f, 1.0f}, 0x800000u},
            {{0.0f, 0.0f, 1.0f, 0.5f}, 0x404080u},
        };
        for (const auto& c : cases) {
            shader->color2->Set({c.fill[0], c.fill[1], c.fill[2], c.fill[3]});
            Frame(0xFF000000, [&](Graphics& g) {
                g.SetBlendMode(render::BlendOpaque);
                g.SetCustomShader(shader.Get());
                g.DrawImage(white);
                g.SetCustomShader(nullptr);
            });
            EXPECT_TRUE(Near(Pixel(1, 1) & 0xFFFFFF, c.expected)) << std::hex << Pixel(1, 1);
        }
    }
    delete &resource::ResourceManager::Instance();
}

} // namespace
