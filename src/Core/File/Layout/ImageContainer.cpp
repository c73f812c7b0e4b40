/*
 * Opens a layout from a container, choosing a folder over a PSD file when both exist, and forwards
 * the generic file lookup to the image lookup.
 */
#include "Core/File/Layout/ImageContainer.h"

#include "Core/File/FileManager.h"
#include "Core/File/Layout/PsdFile.h"
#include "Core/File/Layout/PsdFolder.h"

namespace file {

FileInfo* ImageContainer::GetFileInfo(const std::u16string& name, const char16_t* const* extensions, int count,
                                      int* outIndex)
{
    return GetImageFileInfo(name, extensions, count, outIndex);
}

ImageContainer* OpenImageContainer(FileContainer& container, const std::u16string& path, float contentScale)
{
    // Only folder layouts receive the global layout scale; PSD files get the content scale alone.
    const float layoutScale = FileManager::Instance().GetLayoutScale();
    if (container.DirectoryExists(path)) return new PsdFolder(&container, path, layoutScale, contentScale);
    static const char16_t* const kPsdExtensions[2] = {u".psd", u""};
    int index = -1;
    // The ".psd" name is tried before the bare path, and index tells which of the two exists.
    if (container.FileExists(path, kPsdExtensions, 2, &index) && index >= 0)
        return new PsdFile(&container, path + kPsdExtensions[index], contentScale);
    return nullptr;
}

} // namespace file
