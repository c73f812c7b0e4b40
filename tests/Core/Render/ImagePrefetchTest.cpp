/*
 * Tests the image prefetcher singleton, which decodes pictures from added files or folders in
 * advance. Each picture is handed out once, through Take or through a renderer's LoadImage. Each
 * test writes generated PNGs into a temporary folder named after the process. TearDown finishes
 * the prefetcher, deletes the resource manager singleton and removes the folder, so the next test
 * starts with nothing pending. The tests cover which files get queued, what Finish and Cancel log
 * and drop, and taking pictures in any order while the worker runs.
 */
#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/Render/Image.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/ImagePrefetch.h"
#include "Core/Render/Texture.h"
#include "Core/Resource/ResourceManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ImagePrefetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(render.InitRender(nullptr, test::Params(64, 64)), KV_OK);
        // The process id in the folder name keeps separate test processes from sharing files.
        dir = fs::temp_directory_path() / ("kv_prefetch_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // The prefetcher is finished first, while the files it may still be reading exist.
        render::ImagePrefetch::Instance().Finish();
        delete &resource::ResourceManager::Instance();
        fs::remove_all(dir);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::u16string Path(const std::string& name) { return base::ConvertToWide((dir / name).string()); }

    test::RecordingRender render;
    fs::path dir;
};

TEST_F(ImagePrefetchTest, LoadsTakeTheDecodedPicturesAndLeaveDamagedOnesToTheUsualLoad)
{
    // The string is static because the capture output keeps pointing at it and the log is not
    // deleted in this test.
    static std::u16string logged;
    base::MainLog::Instance().AddPlainOutput(new test::CaptureOutput(&logged));
    // Left column solid, right column clear.
    Write("a.png", test::MakePng(2, 2, {0xFF112233, 0x00000000, 0xFF112233, 0x00000000}));
    Write("b.png", test::MakePng(5, 3, std::vector<uint32_t>(15, 0xFFFFFFFF)));
    std::vector<uint8_t> broken = test::MakePng(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    // Cutting the file to 12 bytes leaves the signature but no header.
    broken.resize(12);   // signature and no header
    Write("broken.png", broken);
    Write("notes.txt", {'h', 'i'});

    render::ImagePrefetch& prefetch = render::ImagePrefetch::Instance();
    prefetch.AddFolder(base::ConvertToWide(dir.string()) + u"/");
    EXPECT_EQ(prefetch.Pending(), 2u);   // neither the damaged picture nor the text

    // A bare name finds the prefetched file as any load would.
    render::Image a;
    // A name without an extension still finds a.png. The picture then leaves the queue, so Pending
    // drops to 1.
    ASSERT_EQ(render.LoadImage(Path("a"), nullptr, a), KV_OK);
    EXPECT_EQ(prefetch.Pending(), 1u);
    EXPECT_EQ(a.Width(), 2);
    EXPECT_EQ(a.Height(), 2);
    EXPECT_TRUE(a.HitTestPixel(0, 1));
    EXPECT_FALSE(a.HitTestPixel(1, 1));
    EXPECT_EQ(prefetch.Take(Path("a.png")), nullptr);   // a picture is handed out once

    render::Image bad;
    // The damaged file was never queued, so it goes through the usual load, which fails and logs
    // its name.
    EXPECT_NE(render.LoadImage(Path("broken.png"), nullptr, bad), KV_OK);
    EXPECT_NE(logged.find(u"broken.png"), std::u16string::npos) << base::ConvertToNarrow(logged);

    // Finish drops b.png, which was never taken, and logs how many pictures were left and their
    // paths.
    prefetch.Finish();
    EXPECT_EQ(prefetch.Pending(), 0u);
    EXPECT_NE(logged.find(u"1 prefetched pictures were never asked for: " + Path("b.png")), std::u16string::npos)
        << base::ConvertToNarrow(logged);
    EXPECT_EQ(prefetch.Take(Path("b.png")), nullptr);
}

TEST_F(ImagePrefetchTest, CancelStopsTheWorkerAndDropsEverythingQuietly)
{
    static std::u16string logged;
    base::MainLog::Instance().AddPlainOutput(new test::CaptureOutput(&logged));
    for (int i = 1; i <= 20; ++i) {
        const std::string name = "c" + std::to_string(i) + ".png";
        Write(name, test::MakePng(32, 32, std::vector<uint32_t>(32 * 32, 0xFF000000u + i)));
    }
    render::ImagePrefetch& prefetch = render::ImagePrefetch::Instance();
    prefetch.AddFolder(base::ConvertToWide(dir.string()) + u"/");
    EXPECT_EQ(prefetch.Pending(), 20u);
    // Cancel drops all 20 queued pictures without the message about pictures never asked for.
    prefetch.Cancel();
    EXPECT_EQ(prefetch.Pending(), 0u);
    EXPECT_EQ(prefetch.Take(Path("c1.png")), nullptr);
    EXPECT_EQ(logged.find(u"never asked for"), std::u16string::npos) << base::ConvertToNarrow(logged);

    // The prefetcher serves a later start as before.
    prefetch.AddFile(Path("c2.png"));
    // Take returns a picture added just before, whether or not the worker has reached it.
    EXPECT_NE(prefetch.Take(Path("c2.png")), nullptr);
    prefetch.Finish();
}

TEST_F(ImagePrefetchTest, PicturesTakenInAnyOrderWhileTheWorkerRunsAreTheirOwn)
{
    // The last ones are usually taken before the worker reaches them and the
    // first ones after it decoded them: each must come out whole and once.
    constexpr int kPictures = 40;
    render::ImagePrefetch& prefetch = render::ImagePrefetch::Instance();
    for (int i = 1; i <= kPictures; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        // Widths 1 to 40 and colours 0xFF000000 + i make every picture tell which file it came
        // from.
        Write(name, test::MakePng(i, 64, std::vector<uint32_t>(static_cast<size_t>(i) * 64, 0xFF000000u + i)));
        prefetch.AddFile(Path(name));
    }
    // Taking the pictures in reverse order reaches the last ones before the worker usually does,
    // and the first ones after it.
    for (int i = kPictures; i >= 1; --i) {
        std::unique_ptr<render::ImageData> picture = prefetch.Take(Path("p" + std::to_string(i) + ".png"));
        ASSERT_NE(picture, nullptr) << i;
        EXPECT_TRUE(picture->IsValid());
        EXPECT_EQ(picture->Width(), static_cast<uint32_t>(i));
        ASSERT_EQ(picture->Height(), 64u);
        std::vector<uint32_t> pixels(static_cast<size_t>(i) * 64);
        render::HitMask mask;
        mask.Resize(picture->Width(), picture->Height());
        // The row pitch is Width × 4 bytes, one 32-bit pixel per column. The mask is sized to the
        // picture before the copy.
        ASSERT_EQ(picture->CopyTo(pixels.data(), picture->Width() * 4, mask), KV_OK);
        EXPECT_EQ(pixels.back(), 0xFF000000u + i) << i;
    }
    EXPECT_EQ(prefetch.Pending(), 0u);
}

} // namespace
