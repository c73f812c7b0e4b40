/*
 * Backs the per-user data container. SetRoot fixes a normalized root with one trailing "/" and
 * creates it on disk. Each later operation prepends that root to the given path and hands it to
 * the file manager singleton. OpenStream alone opens the file itself, as a read-only FileStream,
 * and it alone converts backslashes first. The protected Do* slots forward to the same manager
 * calls, and GetDependencies names the manager so the singleton machinery knows what it relies on.
 */
#include "Core/File/UserDataFileContainer.h"

#include "Core/Base/FileStream.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"

namespace file {

namespace {

FileManager& Manager()
{
    return FileManager::Instance();
}

} // namespace

int32_t UserDataFileContainerPosix::SetRoot(const std::u16string& path)
{
    // Every other call prefixes this value, so SetRoot must run first. An empty path leaves the
    // root empty, and CreateDirectories then returns 0.
    mRootPath = NormalizeDirectoryPath(path);
    // A folder that cannot be created is reported: nothing could be saved there.
    return CreateDirectories(mRootPath);
}

base::Stream* UserDataFileContainerPosix::OpenStream(const std::u16string& path)
{
    auto* stream = new base::FileStream();
    // OpenExisting makes a missing file fail. The stream is deleted on failure and owned by the
    // caller on success.
    if (stream->Open(mRootPath + ToForwardSlashes(path), FileHandlePosix::ModeRead, FileHandlePosix::OpenExisting) !=
        0) {
        delete stream;
        return nullptr;
    }
    return stream;
}

base::StreamCreator* UserDataFileContainerPosix::CreateStreamCreator(const std::u16string& path)
{
    // Unlike OpenStream, the path is passed on without converting backslashes.
    return Manager().CreateStreamCreator(mRootPath + path);
}

FileInfo* UserDataFileContainerPosix::GetFileInfo(const std::u16string& path, const char16_t* const* extensions,
                                                  int count, int* outIndex)
{
    // The extension list and outIndex are passed through unchanged, so the index refers to the
    // caller's own list.
    return Manager().GetFileInfo(mRootPath + path, extensions, count, outIndex);
}

int32_t UserDataFileContainerPosix::GetFiles(const std::u16string& folder, bool recursive,
                                             std::vector<std::u16string>& out, bool relative)
{
    // The recursive and relative flags go to the manager unchanged.
    return Manager().GetFiles(mRootPath + folder, recursive, out, relative);
}

int32_t UserDataFileContainerPosix::GetDirectories(const std::u16string& folder, std::vector<std::u16string>& out,
                                                   bool relative)
{
    return Manager().GetDirectories(mRootPath + folder, out, relative);
}

bool UserDataFileContainerPosix::FileExists(const std::u16string& path, const char16_t* const* extensions, int count,
                                            int* outIndex)
{
    return Manager().FileExists(mRootPath + path, extensions, count, outIndex);
}

bool UserDataFileContainerPosix::DirectoryExists(const std::u16string& path)
{
    return Manager().DirectoryExists(mRootPath + path);
}

// The implementation slots forward as well; the public operations above never
// reach them, but a caller holding this container as a FileContainer may.
int32_t UserDataFileContainerPosix::DoGetFiles(const std::u16string& outputPrefix, const std::u16string& searchBase,
                                               const std::u16string& subFolder, bool recursive,
                                               std::vector<std::u16string>& out, bool relative)
{
    std::vector<std::u16string> found;
    // Names are listed relative to the search folder, then rebuilt here. With subFolder "saves/"
    // and found "a.sav", relative output is "saves/a.sav"; otherwise it is outputPrefix +
    // "saves/a.sav".
    Manager().GetFiles(mRootPath + searchBase + subFolder, recursive, found, true);
    for (const std::u16string& name : found) out.push_back(relative ? subFolder + name : outputPrefix + subFolder + name);
    // Returns 0 whatever the manager reported; an unreadable folder just adds nothing.
    return 0;
}

int32_t UserDataFileContainerPosix::DoGetDirectories(const std::u16string& outputPrefix,
                                                     const std::u16string& searchBase, const std::u16string& subFolder,
                                                     std::vector<std::u16string>& out, bool relative)
{
    std::vector<std::u16string> found;
    // Listed relative to the search folder and rebuilt as in DoGetFiles.
    Manager().GetDirectories(mRootPath + searchBase + subFolder, found, true);
    for (const std::u16string& name : found) out.push_back(relative ? subFolder + name : outputPrefix + subFolder + name);
    // As in DoGetFiles, the result is 0 regardless of the listing's outcome.
    return 0;
}

bool UserDataFileContainerPosix::DoFileExists(const std::u16string& path, const char16_t* const* extensions, int count,
                                              int* outIndex)
{
    // Same forwarding as FileExists, for callers holding this as a FileContainer.
    return Manager().FileExists(mRootPath + path, extensions, count, outIndex);
}

bool UserDataFileContainerPosix::DoDirectoryExists(const std::u16string& path)
{
    return Manager().DirectoryExists(mRootPath + path);
}

std::vector<std::type_index> UserDataFileContainer::GetDependencies() const
{
    // The file manager is the only dependency listed.
    return {std::type_index(typeid(FileManager))};
}

} // namespace file
