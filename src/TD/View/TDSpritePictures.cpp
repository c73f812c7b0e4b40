/*
 * Loads pictures on demand and keeps them until Clear. Named opens each layout folder once through
 * Container and inserts the cache entry before loading, so a failed load stays cached as an
 * invalid image and is not retried. Frame routes a set's frames to Named, Single routes a set's
 * "img" to File, and both hand back the shared empty image when the set names nothing usable.
 */
#include "TD/View/TDSpritePictures.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/File/Layout/ImageContainer.h"
#include "Core/Render/Render.h"
#include "TD/Battle/TDSpriteSet.h"

namespace {
const render::Image kNoImage;
}

TDSpritePictures::TDSpritePictures(render::Render& render) : mRender(render) {}

TDSpritePictures::~TDSpritePictures() { Clear(); }

void TDSpritePictures::Clear()
{
    // Images first: their textures may still point at the containers.
    mImages.clear();
    mContainers.clear();
}

file::ImageContainer* TDSpritePictures::Container(const std::u16string& folder)
{
    auto found = mContainers.find(folder);
    if (found == mContainers.end()) {
        file::ImageContainer* container = file::OpenImageContainer(file::FileManager::Instance(), folder);
        if (!container) KV_LOG(u"Sprite pictures: no layout folder \"%s\"\n") << folder;
        // A failed open is stored as null too, so later calls return null without reopening the
        // folder or logging again.
        found = mContainers.emplace(folder, std::unique_ptr<file::ImageContainer>(container)).first;
    }
    return found->second.get();
}

const render::Image& TDSpritePictures::Named(const std::u16string& folder, const std::string& name)
{
    const std::u16string wideName = base::ConvertToWide(name);
    // E.g. folder "td/ui" and record "ui/bar" give the key "td/ui|ui/bar".
    const std::u16string key = folder + u"|" + wideName;
    auto found = mImages.find(key);
    if (found != mImages.end()) return found->second;
    // std::map keeps references to its elements valid across later insertions, so the returned
    // reference stays usable until Clear or destruction.
    render::Image& image = mImages[key];
    if (file::ImageContainer* container = Container(folder)) {
        if (mRender.LoadImage(wideName, container, image) != KV_OK)
            KV_LOG(u"Sprite pictures: cannot load \"%s\" of \"%s\"\n") << wideName << folder;
    }
    return image;
}

const render::Image& TDSpritePictures::Frame(const TDSpriteSet& set, const TDSpriteFrame& frame)
{
    // A set without a folder has no layout to read a frame from.
    if (set.folder.empty()) return kNoImage;
    return Named(set.folder, frame.name);
}

const render::Image& TDSpritePictures::File(const std::u16string& path)
{
    auto found = mImages.find(path);
    if (found != mImages.end()) return found->second;
    render::Image& image = mImages[path];
    if (mRender.LoadImage(path, nullptr, image) != KV_OK) KV_LOG(u"Sprite pictures: cannot load \"%s\"\n") << path;
    return image;
}

const render::Image& TDSpritePictures::Single(const TDSpriteSet& set)
{
    // "td/" alone means the row named no picture.
    if (set.imagePath.empty() || set.imagePath == u"td/" || set.path == set.imagePath) return kNoImage;
    return File(set.imagePath);
}
