/*
 * Checks how the renderer's LoadImage finds and describes images, using a recording render with no
 * real device and PNG files written into a per-process temporary folder. The fixture initialises
 * the render and creates the folder with a "layout" subfolder. Afterwards it deletes the resource
 * manager singleton and the folder, so each test starts fresh. The tests cover the lookup order
 * for a plain file name, entries of a layout container (including regions that share one atlas),
 * and how opacity found at load time turns alpha blending into opaque drawing. Drawing goes
 * through Graphics; BeginFrame, EndFrame and Execute then fill the recorded draw list that the
 * tests inspect.
 */
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/File/Layout/ImageContainer.h"
#include "Core/Render/Buffer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Texture.h"
#include "Core/Resource/ResourceManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Writes raw bytes in binary mode. The temporary ofstream is closed at the end of the statement,
// so the file is complete before any later line reads it.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class LoadImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp aborts the test when initialisation fails. A 64 × 64 surface is
        // enough for every draw here.
        ASSERT_EQ(render.InitRender(nullptr, test::Params(64, 64)), KV_OK);
        // The process id keeps concurrently running test binaries apart. Within one process, every
        // test reuses the same folder path.
        dir = fs::temp_directory_path() / ("kv_images_" + std::to_string(getpid()));
        fs::create_directories(dir / "layout");
    }
    void TearDown() override
    {
        // Deleting the singleton stops resources loaded in one test from outliving it. This
        // matters because the next test reads files of the same names from the same folder.
        delete &resource::ResourceManager::Instance();
        fs::remove_all(dir);
    }
    // Converts a filesystem path to the UTF-16 string that LoadImage takes.
    std::u16string Path(const fs::path& p) { return base::ConvertToWide(p.string()); }

    test::RecordingRender render;
    fs::path dir;
};

TEST_F(LoadImageTest, BareNameComesBeforeExtensions)
{
    // Both "pic" and "pic.png" exist. The 3 × 2 size checked below, rather than 5 × 5, shows that
    // the exact name wins over an appended extension.
    WriteFile(dir / "pic", test::MakePng(3, 2, std::vector<uint32_t>(6, 0xFFFFFFFF)));
    WriteFile(dir / "pic.png", test::MakePng(5, 5, std::vector<uint32_t>(25, 0xFFFFFFFF)));
    render::Image image;
    ASSERT_EQ(render.LoadImage(Path(dir / "pic"), nullptr, image), KV_OK);
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    render::Image missing;
    // A name with no matching file must fail and leave the image invalid rather than half-filled.
    EXPECT_NE(render.LoadImage(Path(dir / "nothing"), nullptr, missing), KV_OK);
    EXPECT_FALSE(missing.IsValid());
}

TEST_F(LoadImageTest, LayoutEntriesAndSharedAtlas)
{
    // 8 × 8 atlas: only the top-right quadrant is solid.
    std::vector<uint32_t> atlas(64, 0x00000000);
    // Fills columns 4 to 7 of rows 0 to 3 at index y * 8 + x. For example, (4, 0) is index 4 and
    // (7, 3) is index 31.
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) atlas[y * 8 + x] = 0xFFFF0000;
    WriteFile(dir / "layout" / "atlas.png", test::MakePng(8, 8, atlas));
    WriteFile(dir / "layout" / "pic.png", test::MakePng(4, 2, std::vector<uint32_t>(8, 0xFFFFFFFF)));
    // The tv values count from the bottom of the atlas. So "right" (tv 0.5..1) lands on the top
    // rows, where the solid pixels are, and "left" (tv 0..0.5) on the empty bottom rows, as the
    // checks below confirm.
    std::ofstream(dir / "layout" / "layers.xml") << R"(<Layers>
<Layer name="pic" x="10" y="20" width="4" height="2" opacity="255" ind="0"/>
<Layer name="right" x="0" y="0" width="4" height="4" opacity="255" ind="1" atlas="atlas.png" tu1="0.5" tv1="0.5" tu2="1" tv2="1"/>
<Layer name="left" x="0" y="0" width="4" height="4" opacity="255" ind="2" atlas="atlas.png" tu1="0" tv1="0" tu2="0.5" tv2="0.5"/>
</Layers>)";
    std::unique_ptr<file::ImageContainer> layout(
        file::OpenImageContainer(file::FileManager::Instance(), Path(dir / "layout")));
    // The ASSERT stops the test if no container was returned.
    ASSERT_TRUE(layout);

    render::Image pic, right, left;
    base::ImageInfo info;
    // The optional ImageInfo receives the layout entry's data, so rect[0] is the entry's x of 10.
    ASSERT_EQ(render.LoadImage(u"pic", layout.get(), pic, &info), KV_OK);
    EXPECT_EQ(info.rect[0], 10);
    EXPECT_EQ(pic.Width(), 4);
    ASSERT_EQ(render.LoadImage(u"right", layout.get(), right), KV_OK);
    ASSERT_EQ(render.LoadImage(u"left", layout.get(), left), KV_OK);
    EXPECT_EQ(right.GetTexture(), left.GetTexture()); // one atlas resource
    // Both regions name atlas.png, so one atlas object must back both, not a second load of the
    // file.
    EXPECT_EQ(right.GetResource()->GetAtlas().Get(), left.GetResource()->GetAtlas().Get());
    // AtlasX is 4 = tu1 0.5 × width 8. AtlasY is 0 because tv2 = 1 is the top: 8 × (1 − 1) = 0.
    EXPECT_EQ(right.AtlasX(), 4);
    EXPECT_EQ(right.AtlasY(), 0);
    // Hit tests use image coordinates. Right's (0, 0) and (3, 3) are atlas pixels (4, 0) and (7,
    // 3), both inside the solid quadrant. (4, 0) lies past the image's 4-pixel width.
    EXPECT_TRUE(right.HitTestPixel(0, 0));
    EXPECT_TRUE(right.HitTestPixel(3, 3));
    EXPECT_FALSE(right.HitTestPixel(4, 0));
    EXPECT_FALSE(left.HitTestPixel(0, 0)); // bottom-left quadrant is empty

    // Drawing maps the image's coordinates into its region.
    render.BeginFrame();
    {
        // The Graphics object lives in its own block, so it is destroyed before EndFrame is
        // called.
        render::Graphics g(&render);
        g.DrawImage(right);
    }
    render.EndFrame();
    render.Execute();
    ASSERT_EQ(render.draws.size(), 1u);
    // minVertex is where this draw starts in the vertex buffer. v[0] and v[2] differ in both u and
    // v, so they are diagonal corners.
    const auto* v = reinterpret_cast<const render::SVertex2D*>(render.draws[0].vertexBuffer->Data()) +
                    render.draws[0].minVertex;
    // In top-down texture coordinates, u 0.5..1 and v 0..0.5 are atlas pixels 4..8 across and 0..4
    // down: exactly right's region.
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    EXPECT_FLOAT_EQ(v[2].v, 0.5f);
}

// Whether an image is fully opaque is read from its pixels when it loads,
// wherever they end up (a shared page, a texture of its own, an atlas), and
// an opaque image drawn with alpha blending at full alpha is drawn without
// blending: it hides whatever lies below either way.
TEST_F(LoadImageTest, FullyOpaqueImagesDrawWithoutBlending)
{
    // Pixel 5 alone has top byte FE instead of FF. That single pixel must be enough to make the
    // image not opaque.
    std::vector<uint32_t> nearlyOpaque(16, 0xFF204060);
    nearlyOpaque[5] = 0xFE204060;
    WriteFile(dir / "opaque.png", test::MakePng(4, 4, std::vector<uint32_t>(16, 0xFF204060)));
    WriteFile(dir / "nearly.png", test::MakePng(4, 4, nearlyOpaque));
    // A wide image with the same pixel value as opaque.png. It must report opaque as well, so the
    // result cannot depend on image size.
    WriteFile(dir / "large.png", test::MakePng(300, 2, std::vector<uint32_t>(600, 0xFF204060)));
    WriteFile(dir / "layout" / "solid.png", test::MakePng(8, 8, std::vector<uint32_t>(64, 0xFF00FF00)));
    std::vector<uint32_t> holed(64, 0xFF00FF00);
    // Index 63 is pixel (7, 7). That lies outside the bottom-left region fromHoled uses, so its
    // expected false comes from the whole-atlas rule, not from its own pixels.
    holed[63] = 0; // transparent only in the bottom-right quadrant
    WriteFile(dir / "layout" / "holed.png", test::MakePng(8, 8, holed));
    std::ofstream(dir / "layout" / "layers.xml") << R"(<Layers>
<Layer name="fromSolid" x="0" y="0" width="4" height="4" opacity="255" ind="0" atlas="solid.png" tu1="0" tv1="0" tu2="0.5" tv2="0.5"/>
<Layer name="fromHoled" x="0" y="0" width="4" height="4" opacity="255" ind="1" atlas="holed.png" tu1="0" tv1="0" tu2="0.5" tv2="0.5"/>
</Layers>)";
    std::unique_ptr<file::ImageContainer> layout(
        file::OpenImageContainer(file::FileManager::Instance(), Path(dir / "layout")));
    ASSERT_TRUE(layout);

    struct Case {
        const char* name;
        bool fromLayout;
        bool opaque;
    };
    // An atlas entry counts as opaque only when its whole atlas is: a region
    // of a page with holes elsewhere keeps blending (conservative, never wrong).
    const Case cases[] = {
        {"opaque.png", false, true},  {"nearly.png", false, false}, {"large.png", false, true},
        {"fromSolid", true, true},    {"fromHoled", true, false},
    };
    for (const Case& c : cases) {
        render::Image image;
        // Layout cases are looked up by layer name in the container; file cases by full path with
        // no container.
        ASSERT_EQ(render.LoadImage(c.fromLayout ? base::ConvertToWide(c.name) : Path(dir / c.name),
                                   c.fromLayout ? layout.get() : nullptr, image),
                  KV_OK)
            << c.name;
        EXPECT_EQ(image.IsOpaque(), c.opaque) << c.name;

        // Alpha blending at full alpha is skipped; a translucent colour, another
        // blend mode or a program of the game's own keep what they asked for.
        struct Draw {
            int32_t mode;
            float alpha;
            bool custom;
            int32_t expected;
        };
        // Only the first draw's expected blend depends on the case's opacity.
        const int32_t alphaOrOpaque = c.opaque ? render::BlendOpaque : render::BlendAlpha;
        // The rows are: alpha at full alpha, alpha at half alpha, additive, and alpha with a
        // custom shader. Only the first may become BlendOpaque.
        const Draw draws[] = {
            {render::BlendAlpha, 1.0f, false, alphaOrOpaque},
            {render::BlendAlpha, 0.5f, false, render::BlendAlpha},
            {render::BlendAdditive, 1.0f, false, render::BlendAdditive},
            {render::BlendAlpha, 1.0f, true, render::BlendAlpha},
        };
        for (const Draw& d : draws) {
            // Clearing draws each time makes draws[0] this iteration's single draw.
            render.draws.clear();
            render.BeginFrame();
            {
                render::Graphics g(&render);
                g.SetBlendMode(d.mode);
                g.SetColour(1, 1, 1, d.alpha);
                // Any non-null shader must keep BlendAlpha even for an opaque image, as the last
                // row expects.
                g.SetCustomShader(d.custom ? render.GetTexturedMultShader() : nullptr);
                g.DrawImage(image);
            }
            render.EndFrame();
            render.Execute();
            ASSERT_EQ(render.draws.size(), 1u) << c.name;
            // (&d - draws) is the row index, printed to show which of the four draws failed.
            EXPECT_EQ(render.draws[0].blend, d.expected) << c.name << " " << (&d - draws);
        }
    }
}

} // namespace
