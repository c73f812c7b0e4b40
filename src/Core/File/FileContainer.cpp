/*
 * Gives every container mount-aware lookups. Each public query first asks ResolveMount whether a
 * file-manager mount covers the path; if so it forwards the rest of the path to that pack's
 * Archiver, otherwise to this container's own Do* slots. Archivers are created on first use and
 * cached per pack path until DropPackCache destroys them.
 */
#include "Core/File/FileContainer.h"

#include "Core/File/Archiver.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"

namespace file {

FileContainer::FileContainer(uint8_t isArchive) : mIsArchive(isArchive) {}

FileContainer::~FileContainer() = default;

void FileContainer::DropPackCache()
{
    // Destroys every cached Archiver, so any FileInfo whose container is one of them must not be
    // used afterwards.
    mPackCache.reset();
}

Archiver* FileContainer::ResolveMount(const std::u16string& path, std::u16string& remainder)
{
    // Entries of a pack are never packs on disk: archives do not mount.
    if (mIsArchive) return nullptr;
    // Mounts are tried in GetMounts' iteration order. The first whose prefix starts the path and
    // whose pack file exists in this container wins.
    for (const auto& [prefix, packPath] : FileManager::Instance().GetMounts()) {
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        if (!DoFileExists(packPath, nullptr, 0, nullptr)) continue;
        if (!mPackCache) mPackCache = std::make_unique<std::map<std::u16string, std::unique_ptr<Archiver>>>();
        // Keyed by pack path, so a pack's directory is read once and shared by later lookups.
        std::unique_ptr<Archiver>& pack = (*mPackCache)[packPath];
        if (!pack) pack = std::make_unique<Archiver>(prefix, packPath, this);
        // Example: mount "data/" and path "data/ui/a.png" leave the remainder "ui/a.png".
        remainder = path.substr(prefix.size());
        return pack.get();
    }
    return nullptr;
}

std::u16string FileContainer::MountedPackDamage(const std::u16string& prefix)
{
    std::u16string remainder;
    // Resolving may construct the Archiver and so read its directory; the remainder is not needed.
    const Archiver* pack = ResolveMount(prefix, remainder);
    return pack ? pack->GetDamage() : std::u16string();
}

FileInfo* FileContainer::GetFileInfo(const std::u16string& asked, const char16_t* const* extensions, int count,
                                     int* outIndex)
{
    const std::u16string path = ToForwardSlashes(asked);
    std::u16string remainder;
    // A pack is an archive, so its own GetFileInfo does not resolve mounts again.
    if (Archiver* pack = ResolveMount(path, remainder)) return pack->GetFileInfo(remainder, extensions, count, outIndex);

    int index = 0;
    if (!DoFileExists(path, extensions, count, &index)) return nullptr;
    std::u16string found = path;
    // `index` stays 0 when no extensions are given. With extensions, the matched one is appended,
    // so "img/a" may become "img/a.jpg" while the name keeps no extension.
    if (extensions && count > 0) {
        found += extensions[index];
        if (outIndex) *outIndex = index;
    }
    return new FileInfo(GetFileName(path), found, this, mIsArchive);
}

std::u16string FileContainer::GetRootPath() const
{
    return {};
}

int32_t FileContainer::GetFiles(const std::u16string& asked, bool recursive, std::vector<std::u16string>& out,
                                bool relative)
{
    const std::u16string folder = NormalizeDirectoryPath(asked);
    std::u16string remainder;
    // Through a mount the output prefix stays the folder that was asked for,
    // so full paths returned here open through this same container.
    FileContainer* target = ResolveMount(folder, remainder);
    if (!target) {
        target = this;
        remainder = folder;
    }
    // Locally the asked folder is both the output prefix and the search base; subFolder starts
    // empty.
    return target->DoGetFiles(folder, remainder, {}, recursive, out, relative);
}

int32_t FileContainer::GetDirectories(const std::u16string& asked, std::vector<std::u16string>& out, bool relative)
{
    const std::u16string folder = NormalizeDirectoryPath(asked);
    std::u16string remainder;
    FileContainer* target = ResolveMount(folder, remainder);
    if (!target) {
        target = this;
        remainder = folder;
    }
    return target->DoGetDirectories(folder, remainder, {}, out, relative);
}

bool FileContainer::FileExists(const std::u16string& asked, const char16_t* const* extensions, int count,
                               int* outIndex)
{
    const std::u16string path = ToForwardSlashes(asked);
    std::u16string remainder;
    if (Archiver* pack = ResolveMount(path, remainder)) return pack->FileExists(remainder, extensions, count, outIndex);
    return DoFileExists(path, extensions, count, outIndex);
}

bool FileContainer::DirectoryExists(const std::u16string& asked)
{
    const std::u16string path = ToForwardSlashes(asked);
    std::u16string remainder;
    if (Archiver* pack = ResolveMount(path, remainder)) return pack->DirectoryExists(remainder);
    return DoDirectoryExists(path);
}

} // namespace file
