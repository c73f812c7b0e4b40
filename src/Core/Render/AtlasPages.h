#pragma once
#include "Core/Base/NoCopy.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace render {

class ImageData;
class Render;
class Texture;
struct AtlasPage;

// The rectangle one image holds on a shared page. The page lives as long as
// any of its placements; when the last one goes, the page's space is handed
// out again.
class AtlasPlacement : public base::NoCopy {
public:
    AtlasPlacement(std::shared_ptr<AtlasPage> page, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                   bool opaque);
    ~AtlasPlacement();

    Texture* GetTexture() const;
    // Region of the page in texture units: u, v, width, height.
    void GetRegion(float region[4]) const;
    // Whether every pixel of the placed image has full alpha.
    bool IsOpaque() const { return mOpaque; }

private:
    std::shared_ptr<AtlasPage> mPage;
    uint32_t mX, mY, mWidth, mHeight;
    bool mOpaque;
};

// Small images copied onto shared page textures when they are loaded, so
// that sprites of different pictures draw in one batch (a texture change
// ends a batch). Pages are packed in shelves; every image keeps a one-texel
// frame of its own edge texels. Pages are ordinary image textures: they
// survive a device reset like any loaded image.
class AtlasPages : public base::NoCopy {
public:
    // Side of the first page, and the largest side a page grows to.
    static constexpr uint32_t kFirstPageSide = 512;
    static constexpr uint32_t kPageSide = 2048;
    // Larger images keep a texture of their own.
    static constexpr uint32_t kMaxImageSide = 256;

    explicit AtlasPages(Render* render);
    ~AtlasPages();

    static bool Accepts(uint32_t width, uint32_t height);
    // Decodes `image` onto a page; null when it is not accepted or the device
    // refuses, and the caller gives it a texture of its own.
    std::unique_ptr<AtlasPlacement> Place(ImageData& image);
    // The renderer is going: pages no image holds are freed now.
    void Release();

private:
    uint32_t NextPageSide() const;

    Render* mRender;
    std::vector<std::shared_ptr<AtlasPage>> mPages;
};

} // namespace render
