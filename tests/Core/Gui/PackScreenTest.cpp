/*
 * Runs the application's --pack mode end to end on a null renderer. SetUp builds a td/ tree in a
 * temporary folder, points the user data folder there and passes that folder as the data root;
 * each test then calls Init and inspects the exit code, the PackScreen root frame and the written
 * data.dat. OnPreInit's mount of td/ names the pack to build, and the renderer counts presented
 * frames. TearDown lets pending frames finish, deletes the app and unmounts td/ from the shared
 * FileManager.
 */
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/Gui/PackScreen.h"
#include "Core/Render/Null/RenderNull.h"
#include "Framework/GameApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The application frame on a null renderer with the game's mount table.
class PackApp : public framework::GameApplication {
public:
    PackApp() : framework::GameApplication(u"KvTestPublisher", u"KvPackTest") {}
    int frames = 0;

protected:
    KVResultEnum OnPreInit() override
    {
        file::FileManager::Instance().Mount(u"td/", u"data.dat");
        return KV_OK;
    }
    std::unique_ptr<render::Render> CreateRender() override
    {
        // Counts the progress frames the screen presents.
        struct CountingNull : render::RenderNull {
            explicit CountingNull(int* frames) : mFrames(frames) {}
            KVResultEnum DoPresent() override
            {
                ++*mFrames;
                return KV_OK;
            }
            int* mFrames;
        };
        return std::make_unique<CountingNull>(&frames);
    }
    // One fixed 1920 by 1080 monitor, so init does not depend on the displays of the machine.
    std::vector<app::MonitorInfo> GetMonitors() const override
    {
        app::MonitorInfo monitor;
        monitor.width = monitor.workWidth = 1920;
        monitor.height = monitor.workHeight = 1080;
        monitor.current = 1;
        return {monitor};
    }
};

class PackScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kvpack_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        oldCwd = std::filesystem::current_path();
        std::filesystem::create_directories(root / "td/sub");
        std::ofstream(root / "td/a.txt") << "alpha";
        std::ofstream(root / "td/sub/b.txt") << "beta!";
        ::setenv("XDG_DATA_HOME", (root / "user").c_str(), 1);
        app = new PackApp();
        // --pack takes exactly one folder, the data root whose td/ is packed; a third argument
        // makes Init fail.
        app->SetArguments({u"--pack", base::ConvertToWide(root.string())});
        ASSERT_EQ(app->PlatformInit(), KV_OK);
    }
    void TearDown() override
    {
        // At most four updates while children remain, so closing frames can finish before deletion
        // without risking an endless loop.
        for (int i = 0; i < 4 && app->HasChildren(); ++i) app->Update(0.01f);
        delete app;
        file::FileManager::Instance().Unmount(u"td/");
        std::filesystem::current_path(oldCwd);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path root, oldCwd;
    PackApp* app = nullptr;
};

} // namespace

TEST_F(PackScreenTest, BuildsThePackOfTheNamedDataRootAndExitsZero)
{
    ASSERT_EQ(app->Init(), KV_OK);
    EXPECT_TRUE(app->IsFinished());
    EXPECT_EQ(app->GetExitCode(), 0);
    auto* screen = dynamic_cast<gui::PackScreen*>(app->GetRootFrame());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetFilesPacked(), 2u);
    EXPECT_TRUE(screen->GetError().empty());
    EXPECT_GE(app->frames, 1); // at least the final progress frame was shown

    std::ifstream in(root / "data.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 14u);
    // Bytes 0 to 3 are the magic's length prefix, so kvpack starts at 4; byte 10 is the low byte
    // of the little-endian entry count that follows.
    EXPECT_EQ(bytes.substr(4, 6), "kvpack");
    EXPECT_EQ(uint8_t(bytes[10]), 2); // two entries
    EXPECT_NE(bytes.find("alpha"), std::string::npos);
    EXPECT_NE(bytes.find("beta!"), std::string::npos);
}

TEST_F(PackScreenTest, AnUnwritableTargetFailsWithExitOne)
{
    // The pack is written beside its final name first; a folder there cannot be created as a file.
    std::filesystem::create_directories(root / "data.dat.tmp");
    ASSERT_EQ(app->Init(), KV_OK);
    EXPECT_TRUE(app->IsFinished());
    EXPECT_EQ(app->GetExitCode(), 1);
    auto* screen = dynamic_cast<gui::PackScreen*>(app->GetRootFrame());
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->GetError().empty());
    EXPECT_FALSE(std::filesystem::exists(root / "data.dat"));
}

TEST_F(PackScreenTest, WrongArgumentCountFailsInit)
{
    app->SetArguments({u"--pack", base::ConvertToWide(root.string()), u"extra"});
    EXPECT_NE(app->Init(), KV_OK);
    EXPECT_EQ(app->GetRootFrame(), nullptr);
}
