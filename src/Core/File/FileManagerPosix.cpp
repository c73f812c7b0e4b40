/*
 * Serves the container interface straight from the disk through POSIX calls. Paths become narrow
 * strings, and each stat result is sorted into missing, regular file or folder. Listings read a
 * folder's names in sorted order and then classify each child. The recursive file walk carries a
 * set of device and inode pairs, so a folder reached again through a link is skipped. Streams are
 * opened for reading on existing files only, and a successful change of the current folder drops
 * the cached packs. Calls that return a status give 0 on success and 1 on failure.
 */
#include "Core/File/FileManagerPosix.h"

#include "Core/Base/FileStream.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/Path.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file {

namespace {

// The narrow path the system is given; "" means the current folder.
std::string SystemPath(const std::u16string& path)
{
    // An empty path would fail in stat, opendir or chdir, so it becomes the current folder.
    if (path.empty()) return ".";
    return base::ConvertToNarrow(ToForwardSlashes(path));
}

enum class Kind { Missing, File, Folder };

Kind KindOf(const std::u16string& path)
{
    struct stat info;
    // stat follows links, so a link to a file counts as a file and a dangling link counts as
    // Missing.
    if (::stat(SystemPath(path).c_str(), &info) != 0) return Kind::Missing;
    if (S_ISDIR(info.st_mode)) return Kind::Folder;
    // Pipes, sockets and devices are not data files (opening a pipe would block).
    return S_ISREG(info.st_mode) ? Kind::File : Kind::Missing;
}

// The names in a folder except "." and "..", sorted by wide-string order so
// that listings do not depend on the order the file system keeps.
std::vector<std::u16string> ListFolder(const std::u16string& folder)
{
    std::vector<std::u16string> names;
    DIR* dir = ::opendir(SystemPath(folder).c_str());
    // A folder that is absent or cannot be read gives an empty list, so callers see it as having
    // no children.
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        names.push_back(base::ConvertToWide(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

FileManagerPosix::FileManagerPosix() = default;

FileManagerPosix::~FileManagerPosix() = default;

base::Stream* FileManagerPosix::OpenStream(const std::u16string& path)
{
    // The caller owns the returned stream; when Open reports failure, the stream is deleted here
    // and null is returned.
    auto* stream = new base::FileStream();
    if (stream->Open(ToForwardSlashes(path), file::FileHandlePosix::ModeRead, file::FileHandlePosix::OpenExisting) !=
        0) {
        delete stream;
        return nullptr;
    }
    return stream;
}

base::StreamCreator* FileManagerPosix::CreateStreamCreator(const std::u16string& path)
{
    const std::u16string systemPath = ToForwardSlashes(path);
    // The check happens before the creator is built: folders, devices and missing paths give null,
    // and the caller owns any creator returned.
    if (KindOf(systemPath) != Kind::File) return nullptr;
    return new base::FileStreamCreator(systemPath, file::FileHandlePosix::ModeRead,
                                       file::FileHandlePosix::OpenExisting);
}

int32_t FileManagerPosix::SetCurrentDirectory(const std::u16string& path)
{
    // When chdir fails, the current folder is unchanged, so the pack cache is kept.
    if (::chdir(SystemPath(path).c_str()) != 0) return 1;
    // Pack paths are relative to the current folder: cached packs no longer apply.
    DropPackCache();
    return 0;
}

int32_t FileManagerPosix::CreateDirectory(const std::u16string& path)
{
    // Only the last component is created, so a missing parent makes mkdir fail with a code other
    // than EEXIST and the result is 1; the process umask further reduces mode 0777.
    if (::mkdir(SystemPath(path).c_str(), 0777) == 0) return 0;
    // Another process may have created it meanwhile.
    return errno == EEXIST && KindOf(path) == Kind::Folder ? 0 : 1;
}

int32_t FileManagerPosix::DeleteFile(const std::u16string& path)
{
    // unlink does not remove folders, so a folder path returns 1.
    return ::unlink(SystemPath(path).c_str()) == 0 ? 0 : 1;
}

int32_t FileManagerPosix::GetDiskFiles(const std::u16string& folder, bool recursive, std::vector<std::u16string>& out,
                                       bool relative)
{
    // The normalized folder is both the prefix written into non-relative results and the base that
    // is searched, and the walk starts at an empty subfolder.
    const std::u16string normalized = NormalizeDirectoryPath(folder);
    return DoGetFiles(normalized, normalized, {}, recursive, out, relative);
}

int32_t FileManagerPosix::DoGetFiles(const std::u16string& outputPrefix, const std::u16string& searchBase,
                                     const std::u16string& subFolder, bool recursive, std::vector<std::u16string>& out,
                                     bool relative)
{
    // Each call gets a fresh visited set, so separate listings do not hide each other's folders;
    // the result is 0 even when the folder does not exist.
    std::set<std::pair<dev_t, ino_t>> visited;
    ListFiles(outputPrefix, searchBase, subFolder, recursive, out, relative, visited);
    return 0;
}

void FileManagerPosix::ListFiles(const std::u16string& outputPrefix, const std::u16string& searchBase,
                                 const std::u16string& subFolder, bool recursive, std::vector<std::u16string>& out,
                                 bool relative, std::set<std::pair<dev_t, ino_t>>& visited)
{
    // searchBase and subFolder are joined directly, so each must be empty or end in a slash;
    // deeper subfolders are passed on as subFolder + name + "/".
    const std::u16string folder = searchBase + subFolder;
    // A folder reached twice (a link back to a parent) is listed once.
    struct stat info;
    // stat follows links, so a linked folder is identified by its target. If emplace finds the
    // pair already present, that folder is skipped. Example: a link inside "a" that points back to
    // "a" yields a's pair again.
    if (::stat(SystemPath(folder).c_str(), &info) != 0 || !visited.emplace(info.st_dev, info.st_ino).second) return;
    for (const std::u16string& name : ListFolder(folder)) {
        switch (KindOf(folder + name)) {
        // Example: with base "data/" and file "x/y.png", a relative listing gives "x/y.png" and a
        // non-relative one gives "data/x/y.png".
        case Kind::File: out.push_back(relative ? subFolder + name : outputPrefix + subFolder + name); break;
        case Kind::Folder:
            if (recursive) ListFiles(outputPrefix, searchBase, subFolder + name + u"/", recursive, out, relative, visited);
            break;
        case Kind::Missing: break; // a dangling link, or removed meanwhile
        }
    }
}

// Lists only the immediate child folders and never recurses; because KindOf follows links, links
// to folders are included.
int32_t FileManagerPosix::DoGetDirectories(const std::u16string& outputPrefix, const std::u16string& searchBase,
                                           const std::u16string& subFolder, std::vector<std::u16string>& out,
                                           bool relative)
{
    const std::u16string folder = searchBase + subFolder;
    for (const std::u16string& name : ListFolder(folder)) {
        if (KindOf(folder + name) != Kind::Folder) continue;
        out.push_back(relative ? subFolder + name : outputPrefix + subFolder + name);
    }
    return 0;
}

bool FileManagerPosix::DoFileExists(const std::u16string& path, const char16_t* const* extensions, int count,
                                    int* outIndex)
{
    // With no extension list, the path itself must be a regular file.
    if (!extensions || count <= 0) return KindOf(path) == Kind::File;
    // Extensions are tried in order and the first that names a regular file wins; null entries are
    // skipped. Example: {".psd", ""} on "ui/menu" tries "ui/menu.psd" first and then "ui/menu".
    for (int i = 0; i < count; ++i) {
        if (!extensions[i] || KindOf(path + extensions[i]) != Kind::File) continue;
        // outIndex is written only on success, so on failure it keeps whatever the caller put
        // there.
        if (outIndex) *outIndex = i;
        return true;
    }
    return false;
}

bool FileManagerPosix::DoDirectoryExists(const std::u16string& path)
{
    return KindOf(path) == Kind::Folder;
}

} // namespace file
