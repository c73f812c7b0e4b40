#pragma once
#include "Core/File/Layout/ImageContainer.h"
#include "Core/File/Layout/LayoutEntries.h"
#include "Core/File/Layout/PsdDocument.h"

#include <map>

namespace file {

// A layout read straight from a layered PSD document (a development
// fallback): one entry per layer, groups giving "/"-separated names.
class PsdFile : public ImageContainer {
public:
    PsdFile(FileContainer* parent, std::u16string path, float contentScale);

    base::Stream* OpenStream(const std::u16string& name) override;
    base::StreamCreator* CreateStreamCreator(const std::u16string& name) override;
    std::u16string GetRootPath() const override;
    ImageFileInfo* GetImageFileInfo(const std::u16string& name, const char16_t* const* extensions, int count,
                                    int* outIndex) override;
    const base::ImageInfo* FindImage(const std::u16string& name) const override { return mEntries.Find(name); }
    const base::ImageInfo* GetImage(int i) const override { return mEntries.At(i); }
    int GetImageCount() const override { return mEntries.Count(); }
    void ListImages(const std::u16string& folder, bool recursive, std::vector<std::u16string>& out,
                    bool relative) const override
    {
        mEntries.ListImages(folder, recursive, out, relative);
    }
    void ListFolders(const std::u16string& folder, std::vector<std::u16string>& out, bool relative) const override
    {
        mEntries.ListFolders(folder, out, relative);
    }
    bool HasImage(const std::u16string& name) const override { return mEntries.HasLowerCased(name); }
    bool ImageFileExists(const std::u16string& name) override { return mEntries.Find(name) != nullptr; }
    bool HasSubfolders(const std::u16string& folder) const override { return mEntries.HasSubfolders(folder); }

    // The entry's pixels as RGBA rows of its rectangle's size; false when it has none.
    bool GetPixels(const std::u16string& name, std::vector<uint8_t>& rgba, int& width, int& height) const;

private:
    std::u16string mPath;
    FileContainer* mParent; // non-owning; outlives this container
    PsdDocument mDocument;
    LayoutEntries mEntries;
    std::map<std::u16string, size_t> mLayerOfEntry; // entry name -> layer record
};

// Builds the entries of a parsed document (shared with the tests).
void AddPsdEntries(const PsdDocument& document, float contentScale, LayoutEntries& entries,
                   std::map<std::u16string, size_t>* layerOfEntry);

} // namespace file
