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
class ImageData;
class Render;
class Texture;
} // namespace render

namespace resource {

// A named image as a device texture with its hit mask. A loose file is read
// through the file manager; an entry of a layout comes through its container,
// and an atlased entry shares the texture of its atlas.
class ResourceTexture : public Resource, public base::ImageInfo {
public:
    ResourceTexture();
    ~ResourceTexture() override;

    void SetRender(render::Render* render) { mRender = render; }
    void BindContainer(file::ImageContainer* container, const std::u16string& entryName);

    render::Texture* GetTexture() const { return mTexture.get(); }
    // The texture drawing uses: this one's own, or the root of its atlas chain.
    render::Texture* GetDeviceTexture() const;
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
    KVResultEnum LoadPixels(base::Stream& stream, const std::u16string& extension, bool infoFromLayout);

    ResourceHandle<ResourceTexture> mAtlas;
    render::Render* mRender = nullptr;
    std::unique_ptr<render::Texture> mTexture;
    file::ImageContainer* mContainer = nullptr;
    std::u16string mEntryName;
};

} // namespace resource
