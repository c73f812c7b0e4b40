#pragma once
#include "Core/Base/ImageInfo.h"
#include "Core/Base/Result.h"
#include "Core/Render/Image.h"

#include <string>
#include <vector>

namespace file {
class FileContainer;
}
namespace render {
class Graphics;
class Render;
} // namespace render

namespace framework {

// A layout shown as it was designed: every entry with pixels loaded as an
// image and drawn at its rectangle with its opacity, in file order (later
// entries cover earlier ones). Placement-only entries are skipped.
class LayoutPicture {
public:
    // An entry whose picture loaded.
    struct Entry {
        base::ImageInfo info;
        render::Image image;
        bool part = false; // a region of an atlas page
        float src[4] = {0, 0, 0, 0};
    };

    // Opens the layout folder (or PSD document) in `container`. Entries whose
    // pixels cannot be loaded are logged and left out. KV_FAIL when there is
    // no layout at `path`.
    KVResultEnum Load(render::Render& render, file::FileContainer& container, const std::u16string& path);
    // Draws in logical units, offset by (x, y).
    KVResultEnum Draw(render::Graphics& graphics, float x = 0, float y = 0) const;

    int GetEntryCount() const { return mEntryCount; }
    int GetShownCount() const { return static_cast<int>(mShown.size()); }
    const std::vector<Entry>& Entries() const { return mShown; }

private:
    std::vector<Entry> mShown;
    int mEntryCount = 0;
};

} // namespace framework
