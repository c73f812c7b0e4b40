#pragma once
#include "Core/File/FileContainer.h"
#include "Core/File/FileInfo.h"
#include "Core/Base/ImageInfo.h"

#include <string>
#include <vector>

namespace file {

// The file that holds an entry's pixels together with the entry's layout record.
class ImageFileInfo : public FileInfo, public base::ImageInfo {
public:
    ImageFileInfo(std::u16string name, std::u16string path, FileContainer* container, uint8_t isArchive,
                  const base::ImageInfo& image)
        : FileInfo(std::move(name), std::move(path), container, isArchive), base::ImageInfo(image)
    {
    }
};

// Image extensions tried for an entry's pixel file, in this order.
extern const char16_t* const kImageExtensions[6];
constexpr int kImageExtensionCount = 6;

// A read-only container whose items are layout entries, looked up by name.
class ImageContainer : public Container {
public:
    // The pixel file of an entry (see GetImageFileInfo); null when absent.
    virtual FileInfo* GetFileInfo(const std::u16string& name, const char16_t* const* extensions = nullptr,
                                  int count = 0, int* outIndex = nullptr);
    virtual base::Stream* OpenStream(const std::u16string& name) = 0;
    virtual base::StreamCreator* CreateStreamCreator(const std::u16string& name) = 0;
    virtual std::u16string GetRootPath() const = 0;
    // The entry with exactly this name and the file of its pixels; the caller owns the result.
    virtual ImageFileInfo* GetImageFileInfo(const std::u16string& name, const char16_t* const* extensions,
                                            int count, int* outIndex) = 0;
    virtual const base::ImageInfo* FindImage(const std::u16string& name) const = 0;
    virtual const base::ImageInfo* GetImage(int i) const = 0;
    virtual int GetImageCount() const = 0;
    virtual void ListImages(const std::u16string& folder, bool recursive, std::vector<std::u16string>& out,
                            bool relative) const = 0;
    virtual void ListFolders(const std::u16string& folder, std::vector<std::u16string>& out,
                             bool relative) const = 0;
    // Case-insensitive from the caller's side only: the query is lower-cased, the names are not.
    virtual bool HasImage(const std::u16string& name) const = 0;
    virtual bool ImageFileExists(const std::u16string& name) = 0;
    virtual bool HasSubfolders(const std::u16string& folder) const = 0;
};

// Opens a layout at `path` in `container`: a folder with "layers.xml", else a
// PSD document (with or without the ".psd" extension). Null when neither
// exists; the caller owns the result. A broken layout yields an empty container.
ImageContainer* OpenImageContainer(FileContainer& container, const std::u16string& path, float contentScale = 1.0f);

} // namespace file
