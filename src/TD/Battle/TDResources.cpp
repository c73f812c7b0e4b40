/*
 * Builds sprite sets from image containers opened through the file manager and keeps them in
 * mSets, which owns them. Both GetSpriteSet overloads search the stored sets before making one. A
 * new animated set is filled by LoadFolder, which hands an opened container to LoadAnimations.
 * PreloadFolder instead makes one set per top-level folder of a single container and adds them
 * without checking for sets already stored. The returned pointers stay valid until Clear empties
 * mSets.
 */
#include "TD/Battle/TDResources.h"

#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/File/Layout/ImageContainer.h"
#include "TD/Data/TDProto.h"

// For each animation name, the folder read is prefix/name, or just the name when the prefix is
// empty. For example, prefix "tower" with animation "idle" reads "tower/idle". With a prefix, the
// unnamed animation reads the prefix folder itself. Frames are cleared first, so a reload replaces
// them instead of appending, and images the container has no info for are skipped.
void TDResources::LoadAnimations(TDSpriteSet& set, const file::ImageContainer& container, const std::u16string& prefix)
{
    for (const std::string& animation : TDSpriteSet::AnimationNames()) {
        const std::u16string name = base::ConvertToWide(animation);
        std::u16string folder = prefix.empty() ? name : prefix + u"/" + name;
        if (!prefix.empty() && animation.empty()) folder = prefix;
        std::vector<std::u16string> images;
        container.ListImages(folder, false, images, false);
        // operator[] creates the entry even when the folder lists no images, so every animation
        // name ends up present in the set.
        std::vector<TDSpriteFrame>& frames = set.animations[animation];
        frames.clear();
        for (const std::u16string& image : images) {
            const base::ImageInfo* info = container.FindImage(image);
            if (!info) continue;
            frames.push_back({base::ConvertToNarrow(image), info->rect[0], info->rect[1], info->rect[2], info->rect[3]});
        }
    }
}

void TDResources::LoadFolder(TDSpriteSet& set, const std::u16string& path)
{
    // A null container means the path cannot be opened as a layout folder.
    std::unique_ptr<file::ImageContainer> container(file::OpenImageContainer(file::FileManager::Instance(), path));
    if (container) {
        LoadAnimations(set, *container, u"");
        return;
    }
    // Not a layout folder: every animation is present and empty.
    for (const std::string& animation : TDSpriteSet::AnimationNames()) set.animations[animation];
}

TDSpriteSet* TDResources::GetSpriteSet(const TDProto& row)
{
    if (row.psd.empty() && row.img.empty()) return nullptr;
    const std::u16string psdPath = u"td/" + base::ConvertToWide(row.psd);
    const std::u16string imgPath = u"td/" + base::ConvertToWide(row.img);
    // A set is shared by what the row names: its layout folder or its single
    // picture. An empty attribute names nothing, so two rows that leave the
    // same attribute empty do not share a set through it.
    for (const auto& set : mSets)
        if ((!row.psd.empty() && set->path == psdPath) || (!row.img.empty() && set->imagePath == imgPath))
            return set.get();
    auto set = std::make_unique<TDSpriteSet>();
    set->id = row.id;
    set->path = psdPath;
    set->imagePath = imgPath;
    // A row naming only a picture gets a set that is not animated and has no frames loaded here.
    if (!row.psd.empty()) {
        set->isAnimated = true;
        set->folder = psdPath;
        LoadFolder(*set, psdPath);
    }
    // The pointer stays valid after the move because the set lives on the heap behind its
    // unique_ptr.
    mSets.push_back(std::move(set));
    return mSets.back().get();
}

TDSpriteSet* TDResources::GetSpriteSet(const std::u16string& path)
{
    if (TDSpriteSet* found = FindSet(path)) return found;
    auto set = std::make_unique<TDSpriteSet>();
    set->path = set->folder = path;
    set->isAnimated = true;
    LoadFolder(*set, path);
    mSets.push_back(std::move(set));
    return mSets.back().get();
}

TDSpriteSet* TDResources::FindSet(const std::u16string& path) const
{
    // A linear search that returns the first set whose path matches.
    for (const auto& set : mSets)
        if (set->path == path) return set.get();
    return nullptr;
}

const TDSpriteFrame* TDResources::FindFrame(const std::u16string& setPath, const std::string& name,
                                            const std::string& animation) const
{
    const TDSpriteSet* set = FindSet(setPath);
    return set ? set->FindFrame(name, animation) : nullptr;
}

void TDResources::PreloadFolder(const std::u16string& path)
{
    std::unique_ptr<file::ImageContainer> container(file::OpenImageContainer(file::FileManager::Instance(), path));
    if (!container) return;
    std::vector<std::u16string> folders;
    container->ListFolders(u"", folders, false);
    for (const std::u16string& folder : folders) {
        auto set = std::make_unique<TDSpriteSet>();
        // The set's path is "td/" plus the subfolder, so FindSet and the path overload of
        // GetSpriteSet can find it under that name. Its folder records the container it came from.
        set->path = set->imagePath = u"td/" + folder;
        set->folder = path;
        set->isAnimated = true;
        LoadAnimations(*set, *container, folder);
        mSets.push_back(std::move(set));
    }
}
