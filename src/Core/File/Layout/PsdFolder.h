#pragma once
#include "Core/File/Layout/ImageContainer.h"
#include "Core/File/Layout/LayoutEntries.h"

namespace file {

// A layout folder: "layers.xml" lists the entries; each entry that is not in
// an atlas has its own image file in the folder, named after it.
class PsdFolder : public ImageContainer {
public:
    // Reads folder + "/layers.xml" through `parent`; a missing or broken file
    // leaves the container empty.
    PsdFolder(FileContainer* parent, std::u16string folder, float layoutScale, float contentScale);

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
    bool ImageFileExists(const std::u16string& name) override;
    bool HasSubfolders(const std::u16string& folder) const override { return mEntries.HasSubfolders(folder); }

    const std::u16string& GetFolder() const { return mFolder; }

private:
    std::u16string InFolder(const std::u16string& name) const { return mPrefix + name; }

    std::u16string mFolder; // as given
    std::u16string mPrefix; // the folder with exactly one trailing "/"
    FileContainer* mParent; // non-owning; outlives this container
    LayoutEntries mEntries;
};

} // namespace file
