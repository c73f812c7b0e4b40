#include "TD/Progress/Profiles.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/UserDataFileContainer.h"

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file {

namespace {

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Best effort: makes the rename itself durable.
void SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a path names once symbolic links are followed, even when the
// final target does not exist yet. A relative link is read from its own
// folder. Gives up on a loop (the path itself is then used).
std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size()) return current;
        target.resize(static_cast<size_t>(length));
        const size_t slash = current.rfind('/');
        current = target[0] == '/' || slash == std::string::npos ? target : current.substr(0, slash + 1) + target;
    }
    return path;
}

std::string DateStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    return stamp;
}

std::string ErrorText()
{
    return std::strerror(errno);
}

} // namespace

Profiles::Profiles() = default;

Profiles::~Profiles()
{
    if (mSaveAtExit && mRoot) Save();
}

std::vector<std::type_index> Profiles::GetDependencies() const
{
    return {typeid(UserDataFileContainer)};
}

std::u16string Profiles::GetFilePath() const
{
    const std::u16string folder = mFolder.empty() ? UserDataFileContainer::Instance().GetRootPath() : mFolder;
    return folder + mFileName;
}

void Profiles::ResetDocument()
{
    mDocument = std::make_unique<tinyxml2::XMLDocument>();
    mRoot = mDocument->NewElement("Profiles");
    mDocument->InsertEndChild(mRoot);
    mCurrent = nullptr;
}

KVResultEnum Profiles::Load()
{
    mDocument.reset();
    mRoot = nullptr;
    mCurrent = nullptr;
    mCorrupt = false;
    mUnusableFileOnDisk = false;

    const std::string path = base::ConvertToNarrow(GetFilePath());
    // What a save cut short by a crash left behind; the store itself is whole.
    ::unlink(TemporaryPath(FollowLinks(path)).c_str());
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // A new installation: the placeholder profile, saved with the first save.
        ResetDocument();
        SelectProfile(kPlaceholderName);
        return KV_OK;
    }
    std::string bytes;
    bool readable = fd >= 0;
    if (readable) {
        char buffer[65536];
        while (true) {
            const ssize_t got = ::read(fd, buffer, sizeof(buffer));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) readable = false;
            if (got <= 0) break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
        ::close(fd);
    }
    if (!readable) {
        MarkUnusable("cannot be read (" + ErrorText() + ")");
        return KV_OK;
    }
    LoadFromBytes(bytes);
    return KV_OK;
}

void Profiles::LoadFromBytes(const std::string& bytes)
{
    mDocument = std::make_unique<tinyxml2::XMLDocument>();
    if (mDocument->Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        MarkUnusable(std::string("does not parse: ") + mDocument->ErrorStr());
        return;
    }
    mRoot = mDocument->FirstChildElement("Profiles");
    if (!mRoot) {
        MarkUnusable("has no Profiles element");
        return;
    }
    const char* current = mRoot->Attribute("currentProfile");
    if (!current) {
        MarkUnusable("has no currentProfile");
        return;
    }
    const std::u16string currentName = base::ConvertToWide(current);
    RestorePlaceholder();
    SelectProfile(currentName);
}

void Profiles::RestorePlaceholder()
{
    // The profile screens never list the first profile: it must be the
    // placeholder, or the first named profile could never be chosen again.
    tinyxml2::XMLElement* first = mRoot->FirstChildElement("Profile");
    const char* firstName = first ? first->Attribute("name") : nullptr;
    if (first && firstName && base::ConvertToWide(firstName) == kPlaceholderName) return;
    tinyxml2::XMLElement* placeholder = FindProfile(kPlaceholderName);
    if (!placeholder) {
        placeholder = mDocument->NewElement("Profile");
        placeholder->SetAttribute("name", base::ConvertToNarrow(kPlaceholderName).c_str());
    }
    KV_LOG(u"profiles: %s has no placeholder profile in the first place; it is put back\n") << GetFilePath();
    mRoot->InsertFirstChild(placeholder);
}

void Profiles::MarkUnusable(const std::string& reason)
{
    KV_LOG(u"profiles: %s %s; starting with a fresh store, the old file is kept as a backup at the next save\n")
        << GetFilePath() << reason;
    ResetDocument();
    SelectProfile(kPlaceholderName);
    mCorrupt = true;
    mUnusableFileOnDisk = true;
}

KVResultEnum Profiles::KeepUnusableFile(const std::string& path)
{
    const std::string stamp = path + ".corrupt-" + DateStamp();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string backup = attempt == 0 ? stamp : stamp + "-" + std::to_string(attempt);
        // A hard link keeps the old file under both names until the new file
        // replaces "profiles.xml", so there is never a moment without it.
        bool kept = ::link(path.c_str(), backup.c_str()) == 0;
        if (!kept && errno == EEXIST) continue;
        if (!kept && errno == ENOENT) return KV_OK; // nothing left to keep
        // Without hard links on this file system the file is moved aside instead.
        if (!kept && ::access(backup.c_str(), F_OK) != 0) kept = ::rename(path.c_str(), backup.c_str()) == 0;
        if (!kept) break;
        mBackupPath = base::ConvertToWide(backup);
        KV_LOG(u"profiles: the unusable store is kept as %s\n") << backup;
        return KV_OK;
    }
    KV_LOG(u"profiles: cannot keep the unusable store %s (%s); it is not overwritten\n") << path << ErrorText();
    return KV_FAIL;
}

KVResultEnum Profiles::Save()
{
    if (!mDocument || !mRoot) return KV_FAIL;
    if (mDryRun) return KV_OK;
    mSaveError.clear();
    const auto fail = [this](const std::string& why) {
        KV_LOG(u"profiles: %s\n") << why;
        mSaveError = why;
        return KV_FAIL;
    };
    // Only the store element is written: stray top-level nodes that the
    // lenient parser accepted may not read back, and must never make the next
    // start see a corrupt store.
    tinyxml2::XMLPrinter printer;
    mRoot->Accept(&printer);
    const size_t size = printer.CStrSize() > 0 ? static_cast<size_t>(printer.CStrSize() - 1) : 0;

    // A store that is a symbolic link is written through to the file it
    // names, so the file the user keeps goes on receiving the progress.
    const std::string path = FollowLinks(base::ConvertToNarrow(GetFilePath()));
    const std::string temporary = TemporaryPath(path);
    // The file keeps its permissions; a new one is private to the user.
    struct stat existing {};
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0600;
    // One fixed name: a save cut short by a crash leaves at most this one
    // file, which the next load removes and the next save replaces. A link
    // planted under that name is removed, never followed.
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot create " + temporary + " (" + ErrorText() + ")");
    const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, printer.CStr(), size) && ::fsync(fd) == 0;
    const std::string writeError = written ? std::string() : ErrorText();
    if (::close(fd) != 0 || !written) {
        const std::string why = "cannot write " + temporary + " (" + (written ? ErrorText() : writeError) + ")";
        ::unlink(temporary.c_str());
        return fail(why);
    }
    if (mUnusableFileOnDisk) {
        if (KeepUnusableFile(path) != KV_OK) {
            ::unlink(temporary.c_str());
            mSaveError = "cannot keep the unusable store " + path + " aside";
            return KV_FAIL;
        }
        mUnusableFileOnDisk = false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string why = "cannot replace " + path + " (" + ErrorText() + ")";
        ::unlink(temporary.c_str());
        return fail(why);
    }
    SyncFolderOf(path);
    return KV_OK;
}

std::string Profiles::TemporaryPath(const std::string& storePath)
{
    return storePath + ".saving";
}

tinyxml2::XMLElement* Profiles::FindProfile(const std::u16string& name) const
{
    if (!mRoot) return nullptr;
    for (auto* profile = mRoot->FirstChildElement("Profile"); profile;
         profile = profile->NextSiblingElement("Profile")) {
        const char* value = profile->Attribute("name");
        if (base::ConvertToWide(value ? value : "") == name) return profile;
    }
    return nullptr;
}

void Profiles::SelectProfile(const std::u16string& name)
{
    if (!mRoot) Load();
    tinyxml2::XMLElement* profile = FindProfile(name);
    const std::string utf8 = base::ConvertToNarrow(name);
    if (!profile) {
        profile = mDocument->NewElement("Profile");
        profile->SetAttribute("name", utf8.c_str());
        mRoot->InsertEndChild(profile);
    }
    mCurrent = profile;
    mRoot->SetAttribute("currentProfile", utf8.c_str());
}

void Profiles::DeleteProfile(const std::u16string& name)
{
    tinyxml2::XMLElement* profile = FindProfile(name);
    if (!profile) return;
    const bool wasCurrent = profile == mCurrent;
    mRoot->DeleteChild(profile);
    if (!wasCurrent) return;
    mCurrent = nullptr;
    const tinyxml2::XMLElement* first = mRoot->FirstChildElement("Profile");
    const char* firstName = first ? first->Attribute("name") : nullptr;
    SelectProfile(first ? base::ConvertToWide(firstName ? firstName : "") : std::u16string(kPlaceholderName));
}

bool Profiles::RenameCurrentProfile(const std::u16string& newName)
{
    if (!mCurrent) return false;
    // The placeholder stands for "no named profile yet" and is never listed:
    // renamed, or taken as a name, it would hide a profile from the player.
    if (GetCurrentProfileName() == kPlaceholderName || newName == kPlaceholderName) {
        KV_LOG(u"profiles: the placeholder profile is neither renamed nor a new name; the rename is refused\n");
        return false;
    }
    const tinyxml2::XMLElement* holder = FindProfile(newName);
    if (holder && holder != mCurrent) {
        KV_LOG(u"profiles: a profile named %s exists already; the rename is refused\n") << newName;
        return false;
    }
    const std::string utf8 = base::ConvertToNarrow(newName);
    mCurrent->SetAttribute("name", utf8.c_str());
    mRoot->SetAttribute("currentProfile", utf8.c_str());
    return true;
}

std::u16string Profiles::GetCurrentProfileName() const
{
    const char* name = mCurrent ? mCurrent->Attribute("name") : nullptr;
    return name ? base::ConvertToWide(name) : std::u16string();
}

std::vector<std::u16string> Profiles::GetProfileNames() const
{
    std::vector<std::u16string> names;
    if (!mRoot) return names;
    for (auto* profile = mRoot->FirstChildElement("Profile"); profile;
         profile = profile->NextSiblingElement("Profile")) {
        const char* value = profile->Attribute("name");
        names.push_back(base::ConvertToWide(value ? value : ""));
    }
    return names;
}

} // namespace file
