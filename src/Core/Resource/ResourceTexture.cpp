/*
 * Loads a named image into a device texture by one of three routes: a loose file found through the
 * file manager, an entry read through a bound layout container, or an atlased entry that holds a
 * handle to its atlas page's resource and owns no pixels. Pixels come from a prefetched picture or
 * from the image loader. CreateTexture then puts them on a shared atlas page or gives them a
 * texture of their own. GetDeviceTexture, IsOpaque and GetDeviceRegion walk the atlas chain up to
 * the first resource that holds a texture or a page placement. SetRender must come before Load,
 * since DoLoad fails without a render.
 */
#include "Core/Resource/ResourceTexture.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/File/Layout/ImageContainer.h"
#include "Core/File/Layout/LayoutEntries.h"
#include "Core/File/Layout/PsdFile.h"
#include "Core/Render/AtlasPages.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/ImageLoader.h"
#include "Core/Render/ImagePrefetch.h"
#include "Core/Render/Render.h"
#include "Core/Render/Texture.h"
#include "Core/Resource/ResourceManager.h"

namespace resource {

// When the lookup reports index 0 (the bare name), the name already carries its extension, and
// DoLoad and LoadFromContainer read the extension from the name itself.
const char16_t* const ResourceTexture::kImageExtensions[6] = {u"", u".dds", u".jpg", u".gif", u".png", u".tga"};

ResourceTexture::ResourceTexture() = default;
ResourceTexture::~ResourceTexture() = default;

// Only records the container and the entry. Nothing is read until DoLoad, which then takes the
// container route instead of the file manager.
void ResourceTexture::BindContainer(file::ImageContainer* container, const std::u16string& entryName)
{
    mContainer = container;
    mEntryName = entryName;
}

render::Texture* ResourceTexture::GetDeviceTexture() const
{
    const ResourceTexture* r = this;
    // Atlas chains are short; the bound guards against a cycle in broken data.
    for (int depth = 0; depth < 16 && r; ++depth) {
        // An own texture wins over a page placement, and a placement wins over the atlas. The
        // first resource that holds either one ends the walk.
        if (r->mTexture) return r->mTexture.get();
        if (r->mPlacement) return r->mPlacement->GetTexture();
        r = r->mAtlas.Get();
    }
    return nullptr;
}

bool ResourceTexture::IsOpaque() const
{
    const ResourceTexture* r = this;
    // This is the same walk as GetDeviceTexture. A chain that ends with neither a texture nor a
    // placement, or runs past 16 steps, counts as not opaque.
    for (int depth = 0; depth < 16 && r; ++depth) {
        if (r->mTexture) return r->mTexture->IsOpaque();
        if (r->mPlacement) return r->mPlacement->IsOpaque();
        r = r->mAtlas.Get();
    }
    return false;
}

bool ResourceTexture::GetDeviceRegion(float region[4]) const
{
    // Each step up the chain maps the region found so far into its parent.
    float u = 0, v = 0, w = 1, h = 1;
    bool inRegion = false;
    // Composes the region so far into the parent's. For example, an entry at (0.5, 0, 0.25, 0.5)
    // of an atlas that sits at (0, 0.5, 0.5, 0.5) of its page gives u = 0 + 0.5*0.5 = 0.25, v =
    // 0.5, w = 0.125, h = 0.25.
    auto into = [&](const float parent[4]) {
        u = parent[0] + u * parent[2];
        v = parent[1] + v * parent[3];
        w *= parent[2];
        h *= parent[3];
        inRegion = true;
    };
    const ResourceTexture* r = this;
    // The walk stops at a resource with a texture of its own, whose region is the whole texture. A
    // page placement is always the last step, because the page is itself the texture.
    for (int depth = 0; depth < 16 && r && !r->mTexture; ++depth) {
        if (r->mPlacement) {
            float page[4];
            r->mPlacement->GetRegion(page);
            into(page);
            break;
        }
        // A resource that is neither placed nor atlased adds nothing, so the region found so far
        // stands.
        if (!r->isAtlased) break;
        const float entry[4] = {r->atlasU, r->atlasV, r->atlasWidth, r->atlasHeight};
        into(entry);
        r = r->mAtlas.Get();
    }
    region[0] = u;
    region[1] = v;
    region[2] = w;
    region[3] = h;
    return inRegion;
}

namespace {

// Returns the lowercase extension with its dot. For example, u"dir.v2/pic.PNG" gives u".png",
// while u"dir.v2/pic" gives empty because its last dot comes before the last slash.
std::u16string LowerExtension(const std::u16string& path)
{
    const size_t slash = path.find_last_of(u"/\\");
    const size_t dot = path.rfind(u'.');
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
    return file::ToLowerAscii(path.substr(dot));
}

} // namespace

KVResultEnum ResourceTexture::LoadPixels(const std::u16string& path, base::Stream& stream, const std::u16string& extension,
                                         bool infoFromLayout)
{
    // A picture prefetched under `path` is preferred. The stream is decoded only when there is
    // none.
    std::unique_ptr<render::ImageData> data = render::ImagePrefetch::Instance().Take(path);
    if (!data) data = render::ImageLoader::Instance().Load(stream, extension, this);
    if (!data || !data->IsValid()) return KV_FAIL;
    // A layout entry's size already came from the layout through AsImageInfo. A loose file takes
    // its width and height from the decoded pixels.
    if (!infoFromLayout) {
        rect[2] = static_cast<float>(data->Width());
        rect[3] = static_cast<float>(data->Height());
    }
    return CreateTexture(*data);
}

KVResultEnum ResourceTexture::CreateTexture(render::ImageData& data)
{
    // Small shareable images go onto a shared atlas page. When Accepts refuses the image or Place
    // returns null, the image falls back to a texture of its own.
    if (mShareable && render::AtlasPages::Accepts(data.Width(), data.Height())) {
        mPlacement = mRender->GetAtlasPages().Place(data);
        if (mPlacement) return KV_OK;
    }
    std::unique_ptr<render::Texture> texture;
    // mTexture is set only after both steps succeed, so a failure leaves the resource without a
    // texture.
    KV_RETURN_IF_FAILED(mRender->CreateTexture(texture));
    KV_RETURN_IF_FAILED(texture->CreateFromImage(data));
    mTexture = std::move(texture);
    return KV_OK;
}

KVResultEnum ResourceTexture::DoLoad()
{
    // Both load routes create textures through the render, so one must be set first.
    if (!mRender) return KV_FAIL;
    if (mContainer) return LoadFromContainer();
    int index = 0;
    // `index` reports which of the six extensions matched the name.
    std::unique_ptr<file::FileInfo> info(
        file::FileManager::Instance().GetFileInfo(GetName(), kImageExtensions, 6, &index));
    if (!info) return KV_FAIL;
    std::unique_ptr<base::Stream> stream(info->Open());
    if (!stream) return KV_FAIL;
    // A matched suffix is the extension. With the bare name (index 0), the extension is read from
    // the name itself.
    const std::u16string extension =
        index > 0 && index < 6 ? std::u16string(kImageExtensions[index]) : LowerExtension(GetName());
    name = GetName();
    // The prefetch key is the full file name. For example, name u"ui/button" with index 4 gives
    // u"ui/button.png".
    return LoadPixels(index > 0 && index < 6 ? GetName() + extension : GetName(), *stream, extension, false);
}

std::u16string ResourceTexture::ContainerRootPath(file::ImageContainer* container)
{
    return container ? container->GetRootPath() : std::u16string();
}

KVResultEnum ResourceTexture::LoadFromContainer()
{
    int index = 0;
    std::unique_ptr<file::ImageFileInfo> info(mContainer->GetImageFileInfo(mEntryName, kImageExtensions, 6, &index));
    if (!info) return KV_FAIL;
    // Replaces this resource's image info with the entry's. The isAtlased, atlasPath and fromPsd
    // values read below come from it.
    AsImageInfo() = info->AsImageInfo();
    if (isAtlased) {
        // An atlased entry has no pixels of its own: it shares its atlas page.
        auto atlas = ResourceManager::Instance().Get<ResourceTexture>(atlasPath);
        // Fails when the lookup fails or when the atlas path names this very resource, instead of
        // loading itself from inside its own load.
        if (!atlas || atlas.Get() == this) return KV_FAIL;
        atlas->SetRender(mRender);
        // This is set before the atlas loads, so its CreateTexture gives it a texture of its own
        // instead of placing it on a shared page.
        atlas->KeepOwnTexture();
        if (!atlas->IsLoaded()) KV_RETURN_IF_FAILED(atlas->Load());
        // While mAtlas holds the handle, the atlas resource stays registered and alive. DoUnload
        // drops the handle.
        mAtlas = atlas;
        return KV_OK;
    }
    if (fromPsd) {
        // Only a PSD container can supply layer pixels. Any other container, a failed read or a
        // non-positive size fails the load.
        auto* psd = dynamic_cast<file::PsdFile*>(mContainer);
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        if (!psd || !psd->GetPixels(mEntryName, rgba, width, height) || width <= 0 || height <= 0) return KV_FAIL;
        std::vector<uint32_t> argb(static_cast<size_t>(width) * height);
        // Reorders RGBA bytes into ARGB words. For example, the bytes 10, 20, 30, 255 give
        // 0xFF0A141E. Pixels beyond the bytes supplied stay zero.
        for (size_t i = 0; i < argb.size() && i * 4 + 3 < rgba.size(); ++i)
            argb[i] = (uint32_t(rgba[i * 4 + 3]) << 24) | (uint32_t(rgba[i * 4]) << 16) | (uint32_t(rgba[i * 4 + 1]) << 8) |
                      rgba[i * 4 + 2];
        render::ImageDataRaw data(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
        data.SetPixels(std::move(argb));
        return CreateTexture(data);
    }
    std::unique_ptr<base::Stream> stream(info->Open());
    if (!stream) return KV_FAIL;
    const std::u16string extension =
        index > 0 && index < 6 ? std::u16string(kImageExtensions[index]) : LowerExtension(mEntryName);
    // Prefetched pictures are named as the file manager names them.
    const bool direct = info->container == &file::FileManager::Instance();
    // An entry read through any other container gets an empty prefetch key.
    return LoadPixels(direct ? info->path : std::u16string(), *stream, extension, true);
}

// Drops whichever source was in use. Resetting mAtlas may unregister, unload and delete the atlas
// when this was its last handle.
KVResultEnum ResourceTexture::DoUnload()
{
    mTexture.reset();
    mPlacement.reset();
    mAtlas.Reset();
    return KV_OK;
}

} // namespace resource
