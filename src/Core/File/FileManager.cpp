/*
 * Keeps the mount table, which maps each prefix to one pack path; mounting the same prefix again
 * replaces its pack.
 */
#include "Core/File/FileManager.h"

namespace file {

FileManager::FileManager() = default;

FileManager::~FileManager() = default;

void FileManager::Mount(const std::u16string& prefix, const std::u16string& packPath)
{
    mMounts[prefix] = packPath;
}

void FileManager::Unmount(const std::u16string& prefix)
{
    mMounts.erase(prefix);
}

} // namespace file
