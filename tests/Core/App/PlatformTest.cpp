/*
 * Exercises the SDL application's platform start-up on Linux. It covers finding the data and
 * executable folders from the environment, writing the run's HTML log, detecting a second instance
 * through the instance lock, and the raw step of the local timer. Tests that touch the main log
 * destroy all singletons before and after, so each one sees only its own outputs.
 */
#include "Core/App/SDL/ApplicationSDL.h"
#include "Core/App/SDL/InstanceLock.h"
#include "Core/App/TimerLocal.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder under the build tree, emptied first so files from an earlier run
// cannot change the outcome. The folder is not created here; the code under test must create it.
fs::path FreshFolder(const char* name)
{
    const fs::path dir = fs::path(KV_BINARY_DIR) / "test_output" / "App" / name;
    fs::remove_all(dir);
    return dir;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // Records whether the variable was set at all, so the destructor can tell unset apart from set
    // to an empty value.
    explicit ScopedEnv(const char* name) : mName(name)
    {
        if (const char* value = std::getenv(name)) mSaved = value, mHad = true;
    }
    ~ScopedEnv()
    {
        if (mHad) setenv(mName, mSaved.c_str(), 1);
        else unsetenv(mName);
    }

private:
    // Kept as a pointer, not a copy, so the name must outlive the object; every caller here passes
    // a literal.
    const char* mName;
    std::string mSaved;
    bool mHad = false;
};

TEST(PlatformTest, PlatformInitFindsTheFolders)
{
    ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
    // Starts from a fresh main log, so the count of plain outputs below sees only the sink that
    // PlatformInit adds.
    base::SingletoneBase::DestroyAll();
    {
        app::ApplicationSDL platform(false, true, true, true);
        // The doubled trailing slash is expected to come back as one.
        setenv("XDG_DATA_HOME", "/tmp/xdg//", 1);
        ASSERT_EQ(platform.PlatformInit(), KV_OK);
        EXPECT_EQ(platform.GetAppDataFolder(), u"/tmp/xdg/");
        const fs::path exe = fs::read_symlink("/proc/self/exe");
        EXPECT_EQ(platform.GetExecutableFolder(), base::ConvertToWide(exe.parent_path().string() + "/"));
        // the debug-output sink was added to the main log
        EXPECT_EQ(base::MainLog::Instance().PlainOutputs().size(), 1u);
    }
    {
        app::ApplicationSDL platform(false, true, true, true);
        // A relative XDG_DATA_HOME is not used, so the folder falls back to HOME plus
        // .local/share/.
        setenv("XDG_DATA_HOME", "relative/ignored", 1);
        setenv("HOME", "/home/someone/", 1);
        ASSERT_EQ(platform.PlatformInit(), KV_OK);
        EXPECT_EQ(platform.GetAppDataFolder(), u"/home/someone/.local/share/");
    }
    {
        app::ApplicationSDL platform(false, true, true, true);
        unsetenv("XDG_DATA_HOME");
        unsetenv("HOME");
        // With neither variable set, no data folder can be found and start-up fails.
        EXPECT_EQ(platform.PlatformInit(), KV_FAIL);
    }
    base::SingletoneBase::DestroyAll();
}

// A run's log file: the announcement reaches only the outputs that existed
// before the file; the file holds the header, the entries and the footer.
TEST(PlatformTest, InitLogFileWritesTheHtmlLogOfARun)
{
    base::SingletoneBase::DestroyAll();
    struct Capture : base::LogOutput {
        explicit Capture(std::u16string& text) : mText(text) {}
        void Write(const std::u16string& text) override { mText += text; }
        std::u16string& mText;
    };
    std::u16string plain;
    base::MainLog::Instance().AddPlainOutput(new Capture(plain));

    // Two levels that do not exist yet, so InitLogFile must create them before it can write the
    // file.
    const fs::path folder = FreshFolder("InitLogFile") / "Tallmere" / "Fennimar"; // missing on a first run
    const std::u16string folderText = base::ConvertToWide(folder.string() + "/");
    app::ApplicationSDL platform(false, true, true, true);
    platform.InitLogFile(folderText);
    EXPECT_EQ(platform.GetLogFolder(), folderText);
    KV_LOG(u"entry %d\n") << 1;
    // Destroying the singletons closes the log, which writes the terminating line and the HTML
    // footer, so the file is read only after this.
    base::SingletoneBase::DestroyAll();

    EXPECT_EQ(plain, u"log initialized\n" + folderText + u"log.html(0): Html log file\nentry 1\nlog terminated\n");
    const std::string html = ReadFile(folder / "log.html");
    EXPECT_TRUE(html.starts_with("<html><head>")) << html;
    // The announcement goes only to outputs that existed before the file, so the HTML never holds
    // it.
    EXPECT_EQ(html.find("Html log file"), std::string::npos);
    EXPECT_TRUE(html.ends_with("<body>\n<div class=\"\">entry 1\n</div></body></html>")) << html;
}

TEST(PlatformTest, SecondInstanceLeavesTheFirstInstancesLogAlone)
{
    base::SingletoneBase::DestroyAll();
    const fs::path folder = FreshFolder("SecondInstance");
    const std::u16string folderText = base::ConvertToWide(folder.string() + "/");
    app::ApplicationSDL first(false, true, true, true);
    ASSERT_EQ(first.AcquireInstanceLock(folderText), app::InstanceLock::State::Held);
    first.InitLogFile(folderText);
    KV_LOG(u"first instance\n");

    app::ApplicationSDL second(false, true, true, true);
    EXPECT_EQ(second.AcquireInstanceLock(folderText), app::InstanceLock::State::HeldElsewhere);
    EXPECT_TRUE(second.IsSecondInstance());
    // Must neither add a second HTML output nor reopen the first instance's file; the first
    // instance's entry is checked to survive.
    second.InitLogFile(folderText);
    EXPECT_EQ(base::MainLog::Instance().HtmlOutputs().size(), 1u);
    const std::string html = ReadFile(folder / "log.html");
    EXPECT_NE(html.find("first instance"), std::string::npos) << html;
    base::SingletoneBase::DestroyAll();
}

TEST(PlatformTest, TimerGivesTheRawStep)
{
    app::TimerLocal timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A long stall comes through whole: nothing clamps it.
    EXPECT_GE(timer.Tick(), 0.3f);
    EXPECT_LT(timer.Tick(), 0.3f); // measured from the previous tick
    EXPECT_EQ(timer.GetDt(), timer.GetDt());
}

TEST(PlatformTest, InstanceLockDetectsASecondInstanceWithoutTouchingTheFile)
{
    const fs::path folder = FreshFolder("InstanceLock") / "user";
    const std::u16string folderText = base::ConvertToWide(folder.string() + "/");
    app::InstanceLock first;
    ASSERT_EQ(first.Acquire(folderText), app::InstanceLock::State::Held);
    { std::ofstream(folder / "instance.lock") << "keep"; }

    app::InstanceLock second;
    EXPECT_EQ(second.Acquire(folderText), app::InstanceLock::State::HeldElsewhere);
    EXPECT_EQ(ReadFile(folder / "instance.lock"), "keep");

    first.Release();
    EXPECT_EQ(second.Acquire(folderText), app::InstanceLock::State::Held);
    EXPECT_EQ(ReadFile(folder / "instance.lock"), "keep");

    app::InstanceLock nowhere;
    // A folder that cannot be created under /proc gives Failed rather than either lock state.
    EXPECT_EQ(nowhere.Acquire(u"/proc/no-such-folder/"), app::InstanceLock::State::Failed);
}

} // namespace
