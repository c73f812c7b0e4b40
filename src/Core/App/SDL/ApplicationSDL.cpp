/*
 * Linux start-up through SDL. PlatformInit finds the executable's folder and the per-user data
 * folder and adds a debug sink to the main log. The instance lock is then taken, and after it the
 * HTML log file is attached. InitLogFile asks IsSecondInstance, so the lock must be acquired
 * first; a second instance then opens no log file of its own. Error boxes go both to the log and
 * to an SDL message box.
 */
#include "Core/App/SDL/ApplicationSDL.h"

#include "Core/App/AppFolders.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace app {
namespace {

// The executable's path, or empty when it cannot be read.
std::string ExecutablePath()
{
    // readlink adds no terminating null and reports a length equal to the buffer size when the
    // path may have been cut; the buffer then doubles (256, 512, ...) until the length fits below
    // it.
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string AppDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME is used only when it is absolute; a relative or empty value falls back to
    // HOME.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') return {};
    std::string folder(home);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Trailing slashes are stripped first, so HOME '/home/u/' gives '/home/u/.local/share', and
    // HOME '/' gives '/.local/share' without a double slash.
    return folder + (folder == "/" ? "" : "/") + ".local/share";
}

} // namespace

KVResultEnum ApplicationSDL::PlatformInit()
{
    const std::string exe = ExecutablePath();
    // The folder keeps its trailing slash: '/opt/game/bin' gives '/opt/game/'.
    const size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return KV_FAIL;
    mExecutableFolder = NormaliseFolder(base::ConvertToWide(exe.substr(0, slash + 1)));

    base::MainLog::Instance().AddPlainOutput(new base::LogDebugOutput());

    const std::string appData = AppDataFolder();
    if (appData.empty()) return KV_FAIL;
    mAppDataFolder = NormaliseFolder(base::ConvertToWide(appData));
    return KV_OK;
}

InstanceLock::State ApplicationSDL::AcquireInstanceLock(const std::u16string& userDataFolder)
{
    const InstanceLock::State state = mInstanceLock.Acquire(userDataFolder);
    if (state == InstanceLock::State::Failed)
        KV_LOG(u"Cannot take the instance lock in %s; running without it\n") << userDataFolder;
    return state;
}

void ApplicationSDL::InitLogFile(const std::u16string& folder)
{
    mLogFolder = folder;
    const std::u16string path = folder + u"log.html";
    // The second instance's log lines still reach the debug output; only the file is left to the
    // instance holding the lock.
    if (IsSecondInstance()) {
        KV_LOG(u"Another instance is running: %s is left to it\n") << path;
        return;
    }
    KV_LOG(u"%s(0): Html log file\n") << path;
    // The first run finds no user-data folder yet.
    CreateFolders(folder);
    // The main log takes the file only when it opened; otherwise it is deleted here and logging
    // continues through the other outputs.
    auto* file = new base::LogUtf8File(path);
    if (!file->IsOpen()) {
        KV_LOG(u"Cannot open the log file %s\n") << path;
        delete file;
        return;
    }
    base::MainLog::Instance().AddHtmlOutput(file);
}

void ApplicationSDL::ShowErrorBox(std::u16string_view text, std::u16string_view caption)
{
    KV_LOG(u"%s: %s\n") << caption << text;
    const std::string narrowText = base::ConvertToNarrow(text);
    const std::string narrowCaption = base::ConvertToNarrow(caption);
    // No parent window is passed, so the box works before the main window exists.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, narrowCaption.c_str(), narrowText.c_str(), nullptr);
}

} // namespace app
