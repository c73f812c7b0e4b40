#pragma once
#include "Core/App/SDL/InstanceLock.h"
#include "Core/App/Thread.h"

#include <string>
#include <string_view>

namespace app {

// Platform start-up of the application: the executable's folder, the
// application-data folder, the debugger-output sink and the HTML log file.
class ApplicationSDL : public Thread {
public:
    using Thread::Thread;

    // Stores the executable's folder (from /proc/self/exe) and the
    // application-data folder ($XDG_DATA_HOME when it is an absolute path,
    // else $HOME/.local/share), both normalised, and adds a debug-output sink
    // to the main log. KV_FAIL when either folder cannot be determined.
    KVResultEnum PlatformInit() override;

    // Takes the single-instance lock in the user-data folder; the lock is
    // held until the application is destroyed. Call it before InitLogFile.
    InstanceLock::State AcquireInstanceLock(const std::u16string& userDataFolder);
    // Whether another running instance holds the lock.
    bool IsSecondInstance() const { return mInstanceLock.GetState() == InstanceLock::State::HeldElsewhere; }

    // Remembers the folder, creates it when missing and attaches "log.html"
    // in it to the main log as an HTML output. The line announcing the file
    // reaches only the outputs that exist before it (the debugger output).
    // A second instance leaves the file to the first one (no truncation).
    void InitLogFile(const std::u16string& folder);

    const std::u16string& GetExecutableFolder() const { return mExecutableFolder; }
    const std::u16string& GetAppDataFolder() const { return mAppDataFolder; }
    const std::u16string& GetLogFolder() const { return mLogFolder; }

    // Handles at most one pending platform message; the application calls it
    // once per frame after its children. The window layer overrides it.
    virtual void PumpOneMessage() {}

protected:
    // A modal error box (logged as well, for runs without a display).
    static void ShowErrorBox(std::u16string_view text, std::u16string_view caption);

private:
    std::u16string mExecutableFolder;
    std::u16string mAppDataFolder;
    std::u16string mLogFolder;
    InstanceLock mInstanceLock;
};

} // namespace app
