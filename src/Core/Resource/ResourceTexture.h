#pragma once
#include "Core/Base/ImageInfo.h"
#include "Core/Resource/Resource.h"
#include "Core/Resource/ResourceHandle.h"

#include <memory>
#include <string>

namespace base {
class Stream;
}

namespace file {
class ImageContainer;
}
namespace render {
class AtlasPlacement;
class ImageData;
class Render;
class Texture;
} // namespace render

namespace resource {

// A named image as a device texture with its hit mask. A loose file is read
// through the file manager; an entry of a layout comes through its container,
// and an atlased entry shares the texture of its atlas. A small image with
// pixels of its own is copied onto a page shared with other small images
// (render::AtlasPages) instead of getting a texture to itself.
class ResourceTexture : public Resource, public base::ImageInfo {
public:
    ResourceTexture();
    ~ResourceTexture() override;

    void SetRender(render::Render* render) { mRender = render; }
    void BindContainer(file::ImageContainer* container, const std::u16string& entryName);

    // The texture of this image alone; null when it shares a page or an atlas.
    render::Texture* GetTexture() const { return mTexture.get(); }
    // The texture drawing uses: this one's own, its shared page, or that of
    // the root of its atlas chain.
    render::Texture* GetDeviceTexture() const;
    // The image's region of the device texture in texture units (u, v,
    // width, height); false, with the whole texture, when it has one of its own.
    bool GetDeviceRegion(float region[4]) const;
    // Whether every pixel of the image has full alpha. An atlased entry is
    // when its whole atlas is.
    bool IsOpaque() const;
    // Keeps a texture of its own even when small (atlases built offline are pages already).
    void KeepOwnTexture() { mShareable = false; }
    const ResourceHandle<ResourceTexture>& GetAtlas() const { return mAtlas; }

    // The root path of a layout container (the prefix of its resource names).
    static std::u16string ContainerRootPath(file::ImageContainer* container);

    // The extensions tried after a name, in order ("" is the bare name).
    static const char16_t* const kImageExtensions[6];

protected:
    KVResultEnum DoLoad() override;
    KVResultEnum DoUnload() override;

private:
    KVResultEnum LoadFromContainer();
    KVResultEnum CreateTexture(render::ImageData& data);
    // `path` names the file as the file manager does (empty when it is not
    // one of its files): a picture prefetched under that name is used.
    KVResultEnum LoadPixels(const std::u16string& path, base::Stream& stream, const std::u16string& extension,
                            bool infoFromLayout);

    ResourceHandle<ResourceTexture> mAtlas;
    render::Render* mRender = nullptr;
    std::unique_ptr<render::Texture> mTexture;
    std::unique_ptr<render::AtlasPlacement> mPlacement;
    bool mShareable = true;
    file::ImageContainer* mContainer = nullptr;
    std::u16string mEntryName;
};

} // namespace resource
