/*
 * Loads a layout's entries as images and draws them at their designed rectangles. Load rebuilds
 * the list from an image container, taking atlas entries as regions of their page and other
 * entries from their own files. Draw replays the list in order, applying each entry's opacity.
 */
#include "Framework/LayoutPicture.h"

#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/Layout/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"

#include <memory>

namespace framework {

KVResultEnum LayoutPicture::Load(render::Render& render, file::FileContainer& container, const std::u16string& path)
{
    // Both are reset first, so a failed load leaves nothing to draw.
    mShown.clear();
    mEntryCount = 0;
    std::unique_ptr<file::ImageContainer> layout(file::OpenImageContainer(container, path));
    if (!layout) {
        KV_LOG(u"No layout at %s\n") << path;
        return KV_FAIL;
    }
    // The entry count includes entries without pixels and entries that fail to load.
    mEntryCount = layout->GetImageCount();
    for (int i = 0; i < mEntryCount; ++i) {
        const base::ImageInfo& info = *layout->GetImage(i);
        if (!info.hasImage) continue;
        Entry shown;
        shown.info = info;
        if (info.isAtlased) {
            if (render.LoadImage(info.atlasPath, nullptr, shown.image) == KV_OK) {
                shown.part = true;
                const float w = float(shown.image.Width()), h = float(shown.image.Height());
                // Atlas coordinates are fractions of the page: atlasU 0.25 on a 1024-wide page
                // gives a source x of 256 pixels.
                shown.src[0] = info.atlasU * w;
                shown.src[1] = info.atlasV * h;
                shown.src[2] = info.atlasWidth * w;
                shown.src[3] = info.atlasHeight * h;
            }
        } else {
            std::unique_ptr<file::ImageFileInfo> file(
                layout->GetImageFileInfo(info.name, file::kImageExtensions, file::kImageExtensionCount, nullptr));
            if (file) render.LoadImage(file->path, nullptr, shown.image);
        }
        // An empty image covers a failed atlas page, a missing file or a failed file load alike.
        if (!shown.image) {
            KV_LOG(u"Layout %s: the picture of '%s' cannot be loaded\n") << path << info.name;
            continue;
        }
        mShown.push_back(std::move(shown));
    }
    return KV_OK;
}

KVResultEnum LayoutPicture::Draw(render::Graphics& graphics, float x, float y) const
{
    for (const Entry& shown : mShown) {
        const float* rect = shown.info.rect;
        // Opacity runs from 0 to 255 and becomes alpha: 128 gives about 0.5.
        graphics.SetColour(1, 1, 1, float(shown.info.opacity) / 255.0f);
        if (shown.part) {
            KV_RETURN_IF_FAILED(
                graphics.DrawImagePart(shown.image, shown.src, rect[0] + x, rect[1] + y, rect[2], rect[3]).Finish());
        } else {
            KV_RETURN_IF_FAILED(
                graphics.DrawImageInRect(shown.image, rect[0] + x, rect[1] + y, rect[2], rect[3]).Finish());
        }
    }
    // Opaque white is restored so that later drawing is not tinted.
    graphics.SetColour(1, 1, 1, 1);
    return KV_OK;
}

} // namespace framework
