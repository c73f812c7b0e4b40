#include "Core/App/SDL/InstanceChannel.h"
#include "Core/App/SDL/InstanceLock.h"
#include "Core/App/SDL/WindowSDL.h"
#include "Core/Base/StringConvert.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Two instances of the game in one process: each InstanceLock opens the lock
// file on its own, so the second one finds the lock held.
class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh short folder per test: ctest runs the tests of this file in
        // parallel, and a socket path must fit in 108 bytes wherever the
        // build tree lies.
        std::string pattern = (fs::temp_directory_path() / "kv-instance-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        folderText = base::ConvertToWide(folder.string() + "/");
        socketPath = (folder / app::InstanceChannel::kSocketName).string();
    }
    void TearDown() override { fs::remove_all(folder); }

    sockaddr_un Address() const
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socketPath.copy(address.sun_path, sizeof(address.sun_path) - 1);
        return address;
    }

    // Sends one datagram to the channel's socket, as any local program could.
    bool SendRaw(const std::string& bytes) const
    {
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        const sockaddr_un address = Address();
        const ssize_t sent = ::sendto(fd, bytes.data(), bytes.size(), MSG_DONTWAIT,
                                      reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        ::close(fd);
        return sent == static_cast<ssize_t>(bytes.size());
    }

    fs::path folder;
    std::u16string folderText;
    std::string socketPath;
};

TEST_F(InstanceChannelTest, SecondInstanceRequestReachesTheHolderOnce)
{
    app::InstanceLock first;
    ASSERT_EQ(first.Acquire(folderText), app::InstanceLock::State::Held);
    ASSERT_TRUE(first.GetChannel().IsListening());
    struct stat info;
    ASSERT_EQ(::lstat(socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(first.GetChannel().TakeRestoreRequest());

    app::InstanceLock second;
    ASSERT_EQ(second.Acquire(folderText), app::InstanceLock::State::HeldElsewhere);
    EXPECT_FALSE(second.GetChannel().IsListening());
    EXPECT_TRUE(second.RequestRestore());
    EXPECT_TRUE(first.GetChannel().TakeRestoreRequest());
    EXPECT_FALSE(first.GetChannel().TakeRestoreRequest()); // answered once

    // The holder leaves: its socket file goes with it, and nobody answers.
    first.Release();
    EXPECT_FALSE(fs::exists(fs::symlink_status(socketPath)));
    EXPECT_FALSE(second.RequestRestore());
    app::InstanceLock notSecond;
    EXPECT_FALSE(notSecond.RequestRestore()); // holds nothing, asks nobody
}

TEST_F(InstanceChannelTest, AnythingButTheOneWordIsIgnored)
{
    app::InstanceLock holder;
    ASSERT_EQ(holder.Acquire(folderText), app::InstanceLock::State::Held);
    app::InstanceChannel& channel = holder.GetChannel();
    const std::string garbage[] = {
        std::string(),
        "restor",
        "restore\n",
        "restore!",
        "RESTORE",
        std::string("restore\0", 8),
        " restore",
        std::string(4000, 'r'),
        "restore restore",
    };
    for (const std::string& bytes : garbage) {
        ASSERT_TRUE(SendRaw(bytes)) << bytes.size();
        EXPECT_FALSE(channel.TakeRestoreRequest()) << bytes.substr(0, 20);
    }

    // Junk queued ahead of a real request does not hide it (the queue of a
    // local datagram socket holds ten).
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(SendRaw("junk"));
    ASSERT_TRUE(SendRaw(app::InstanceChannel::kRestoreRequest));
    EXPECT_TRUE(channel.TakeRestoreRequest());
}

TEST_F(InstanceChannelTest, LeftoversAtTheSocketPathDoNotBreakStartUp)
{
    // A socket file left by a first instance that crashed: bound, never removed.
    {
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        const sockaddr_un address = Address();
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
    }
    ASSERT_TRUE(fs::is_socket(socketPath));
    {
        app::InstanceLock first;
        ASSERT_EQ(first.Acquire(folderText), app::InstanceLock::State::Held);
        ASSERT_TRUE(first.GetChannel().IsListening());
        app::InstanceLock second;
        ASSERT_EQ(second.Acquire(folderText), app::InstanceLock::State::HeldElsewhere);
        EXPECT_TRUE(second.RequestRestore());
        EXPECT_TRUE(first.GetChannel().TakeRestoreRequest());
    }

    // Something that is not a socket is never removed: the lock still holds,
    // only the channel stays shut.
    { std::ofstream(socketPath) << "mine"; }
    app::InstanceLock first;
    EXPECT_EQ(first.Acquire(folderText), app::InstanceLock::State::Held);
    EXPECT_FALSE(first.GetChannel().IsListening());
    EXPECT_FALSE(first.GetChannel().TakeRestoreRequest());
    first.Release();
    std::stringstream contents;
    contents << std::ifstream(socketPath).rdbuf();
    EXPECT_EQ(contents.str(), "mine");
}

// A symbolic link in the lock file's place is replaced, never followed: the
// file it names stays as it was, and the lock still works.
TEST_F(InstanceChannelTest, LinkInTheLockFilesPlaceIsNotFollowed)
{
    const fs::path victim = folder / "victim";
    { std::ofstream(victim) << "keep"; }
    fs::create_symlink(victim, folder / "instance.lock");
    app::InstanceLock first;
    ASSERT_EQ(first.Acquire(folderText), app::InstanceLock::State::Held);
    EXPECT_FALSE(fs::is_symlink(folder / "instance.lock"));
    app::InstanceLock second;
    EXPECT_EQ(second.Acquire(folderText), app::InstanceLock::State::HeldElsewhere);
    std::stringstream contents;
    contents << std::ifstream(victim).rdbuf();
    EXPECT_EQ(contents.str(), "keep");
}

TEST_F(InstanceChannelTest, WindowComesForwardWhenASecondInstanceAsks)
{
    app::InstanceLock first;
    ASSERT_EQ(first.Acquire(folderText), app::InstanceLock::State::Held);
    app::WindowSDL window;
    window.SetRestoreChannel(&first.GetChannel());
    ASSERT_EQ(window.Create(0, 0, 64, 48, true, u"restore test"), KV_OK);
    SDL_Window* handle = window.GetHandle();
    SDL_HideWindow(handle); // out of sight (the offscreen display cannot minimise)
    window.Update(0.016f);
    EXPECT_NE(SDL_GetWindowFlags(handle) & SDL_WINDOW_HIDDEN, 0u);

    app::InstanceLock second;
    ASSERT_EQ(second.Acquire(folderText), app::InstanceLock::State::HeldElsewhere);
    ASSERT_TRUE(second.RequestRestore());
    window.Update(0.016f);
    EXPECT_EQ(SDL_GetWindowFlags(handle) & SDL_WINDOW_HIDDEN, 0u);
    EXPECT_FALSE(first.GetChannel().TakeRestoreRequest()); // the window took it
}

} // namespace
