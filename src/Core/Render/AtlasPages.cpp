#include "Core/Render/AtlasPages.h"

#include "Core/Render/ImageData.h"
#include "Core/Render/Render.h"
#include "Core/Render/Texture.h"

#include <algorithm>

namespace render {

// One page: its texture and the shelves (rows of cells) packed so far.
struct AtlasPage {
    struct Shelf {
        uint32_t y, height, nextX;
    };

    std::unique_ptr<Texture> texture;
    std::vector<Shelf> shelves;
    uint32_t nextShelfY = 0;
    uint32_t liveImages = 0;

    // Top-left corner of a free cell of `w` × `h` texels, on the shortest
    // shelf that fits (a new one when none does or the fit is poor).
    bool Allocate(uint32_t w, uint32_t h, uint32_t& x, uint32_t& y)
    {
        const uint32_t side = texture->Width();
        Shelf* best = nullptr;
        for (Shelf& shelf : shelves)
            if (shelf.height >= h && shelf.nextX + w <= side && (!best || shelf.height < best->height)) best = &shelf;
        // A shelf much taller than the cell would waste most of its height.
        if (!best || best->height > h + h / 2 + 4) {
            if (nextShelfY + h <= texture->Height()) {
                shelves.push_back({nextShelfY, h, 0});
                nextShelfY += h;
                best = &shelves.back();
            } else if (!best) {
                return false;
            }
        }
        x = best->nextX;
        y = best->y;
        best->nextX += w;
        return true;
    }
};

AtlasPlacement::AtlasPlacement(std::shared_ptr<AtlasPage> page, uint32_t x, uint32_t y, uint32_t width,
                               uint32_t height, bool opaque)
    : mPage(std::move(page)), mX(x), mY(y), mWidth(width), mHeight(height), mOpaque(opaque)
{
    ++mPage->liveImages;
}

AtlasPlacement::~AtlasPlacement()
{
    if (--mPage->liveImages > 0) return;
    // Nothing on the page is drawn any more: its space is free again. Stale
    // texels and hit bits are overwritten by the next images placed.
    mPage->shelves.clear();
    mPage->nextShelfY = 0;
}

Texture* AtlasPlacement::GetTexture() const { return mPage->texture.get(); }

void AtlasPlacement::GetRegion(float region[4]) const
{
    const float w = static_cast<float>(mPage->texture->Width());
    const float h = static_cast<float>(mPage->texture->Height());
    region[0] = mX / w;
    region[1] = mY / h;
    region[2] = mWidth / w;
    region[3] = mHeight / h;
}

AtlasPages::AtlasPages(Render* render) : mRender(render) {}
AtlasPages::~AtlasPages() = default;

bool AtlasPages::Accepts(uint32_t width, uint32_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

std::unique_ptr<AtlasPlacement> AtlasPages::Place(ImageData& image)
{
    if (!mRender || !image.IsValid() || !Accepts(image.Width(), image.Height())) return nullptr;
    const uint32_t cellW = image.Width() + 2, cellH = image.Height() + 2; // with the frame
    uint32_t x = 0, y = 0;
    std::shared_ptr<AtlasPage> page;
    for (const std::shared_ptr<AtlasPage>& candidate : mPages)
        if (candidate->Allocate(cellW, cellH, x, y)) {
            page = candidate;
            break;
        }
    if (!page) {
        page = std::make_shared<AtlasPage>();
        const uint32_t side = NextPageSide();
        if (mRender->CreateTexture(page->texture) != KV_OK || !page->texture ||
            page->texture->CreateBlank(side, side) != KV_OK || !page->Allocate(cellW, cellH, x, y))
            return nullptr;
        mPages.push_back(page);
    }
    // On failure the cell stays used until the page empties; the image gets a texture of its own.
    bool opaque = false;
    if (page->texture->PlaceImage(image, x + 1, y + 1, opaque) != KV_OK) return nullptr;
    return std::make_unique<AtlasPlacement>(page, x + 1, y + 1, image.Width(), image.Height(), opaque);
}

uint32_t AtlasPages::NextPageSide() const
{
    // A screen needs a few hundred thousand texels of small pictures: the
    // first page is small, and each further one doubles the last up to the
    // largest side.
    if (mPages.empty()) return kFirstPageSide;
    return std::min(kPageSide, mPages.back()->texture->Width() * 2);
}

void AtlasPages::Release()
{
    mPages.clear();
    mRender = nullptr;
}

} // namespace render
