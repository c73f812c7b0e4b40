/*
 * Gathers the level's fixed field pieces into one drawable list: every picture layer of the
 * level's layout folder, one frame per build spot and a row of bonus icons under each spot, then
 * reorders them by bottom edge. mEntries and mSpot are parallel vectors: the same index names a
 * piece and, for a spot frame, its spot index, and Build keeps them in step while sorting.
 * RefreshSpot serves both while building and later from ForEachShown, where it decides whether a
 * spot frame is drawn and swaps its picture when the spot's picture changes.
 */
#include "TD/View/TDFieldArtwork.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/File/Layout/ImageContainer.h"
#include "TD/Battle/TDMap.h"
#include "TD/View/TDDrawLists.h"
#include "TD/View/TDSetPicture.h"
#include "TD/View/TDSpritePictures.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char16_t* kSpots = u"td/spots";
constexpr const char16_t* kUi = u"td/ui";
// The income badge is loaded as a plain file, while the radius and power badges come from the
// "td/ui" set.
constexpr const char16_t* kIncomeIcon = u"td/data/context/small_icons/income";

// A spot bought during play shows the plain picture; otherwise its type's.
const char* SpotPicture(const TDSpot& spot)
{
    // Checked before the type, so a priced spot that is available shows "spots/s" even when its
    // type is 1 or 2.
    if (spot.available && (spot.goldCost > 0 || spot.realCost > 0)) return "spots/s";
    switch (spot.type) {
    case 0: return "spots/s";
    case 1: return "spots/g";
    case 2: return "spots/p";
    // RefreshSpot turns a null name into an empty picture.
    default: return nullptr;   // no picture of its own
    }
}

// Keeps the rectangle fields and the transform in step: the picture is centred in the rectangle
// and scaled to fill it, so (10, 20, 40, 30) centres it at (30, 35).
void SetRect(TDFrameEntry& entry, float x, float y, float width, float height)
{
    entry.x = x;
    entry.y = y;
    entry.width = width;
    entry.height = height;
    TDPlaceEntry(entry, x + width / 2, y + height / 2, width, height);
}

} // namespace

void TDFieldArtwork::Add(TDFrameEntry entry, int spot)
{
    // Both vectors grow together, so index i names the same piece in each.
    mEntries.push_back(std::move(entry));
    mSpot.push_back(spot);
}

void TDFieldArtwork::Build(const TDMap& map, TDSpritePictures& pictures)
{
    // Emptying both first lets Build run again for a new level without old pieces left over.
    mEntries.clear();
    mSpot.clear();
    AddLayers(map, pictures);
    AddSpots(map, pictures);
    // Pieces nearer the bottom of the screen are drawn later; equal edges keep
    // layers before spots, in file order.
    std::vector<size_t> order(mEntries.size());
    // Sorting indices rather than the entries lets mSpot follow the same order; depths [50, 30,
    // 50] give the order [1, 0, 2].
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t l, size_t r) { return mEntries[l].depth < mEntries[r].depth; });
    std::vector<TDFrameEntry> entries;
    std::vector<int> spots;
    for (size_t i : order) {
        entries.push_back(std::move(mEntries[i]));
        spots.push_back(mSpot[i]);
    }
    mEntries = std::move(entries);
    mSpot = std::move(spots);
}

void TDFieldArtwork::AddLayers(const TDMap& map, TDSpritePictures& pictures)
{
    // A level without an artwork folder gets only spot frames and icons.
    if (map.level.artworkFolder.empty()) return;
    const std::u16string folder = base::ConvertToWide(map.level.artworkFolder);
    // The unique_ptr owns the opened container and releases it on every return below.
    std::unique_ptr<file::ImageContainer> layout(file::OpenImageContainer(file::FileManager::Instance(), folder));
    if (!layout) {
        KV_LOG(u"Field artwork: no layout folder \"%s\"\n") << folder;
        return;
    }
    for (int i = 0; i < layout->GetImageCount(); ++i) {
        const base::ImageInfo* layer = layout->GetImage(i);
        // Layers that carry no picture are only rectangles and are skipped.
        if (!layer || !layer->hasImage) continue;
        TDFrameEntry entry;
        entry.name = base::ConvertToNarrow(layer->name);
        entry.image = pictures.Named(folder, entry.name);
        if (!entry.image) continue;   // logged once by the loader
        // The layer's rect is x, y, width and height in design units.
        SetRect(entry, layer->rect[0], layer->rect[1], layer->rect[2], layer->rect[3]);
        entry.depth = entry.y + entry.height;
        // -1 marks a piece that is not a spot frame, so ForEachShown draws it without a refresh.
        Add(std::move(entry), -1);
    }
}

void TDFieldArtwork::AddSpots(const TDMap& map, TDSpritePictures& pictures)
{
    const std::vector<TDSpot>& spots = map.level.spots;
    for (size_t i = 0; i < spots.size(); ++i) {
        const TDSpot& spot = spots[i];
        TDFrameEntry frame;
        frame.name = "#" + std::to_string(i);
        // The return value is not used here: a spot that is not shown still gets its entry, which
        // ForEachShown skips until RefreshSpot reports it shown.
        RefreshSpot(map, pictures, frame, static_cast<int>(i));
        frame.depth = frame.y + frame.height;
        const float cx = frame.x + frame.width / 2, cy = frame.y + frame.height / 2;
        Add(std::move(frame), static_cast<int>(i));

        // Bonus icons in a row under the spot.
        std::vector<render::Image> icons;
        // A multiplier below 1 gives an unboost badge and above 1 a boost badge; income gets one
        // icon whenever it differs from 1, either way.
        const float radius = spot.RadiusMult(), damage = spot.DamageMult(), income = spot.IncomeMult();
        if (radius < 1.0f) icons.push_back(TDSetPicture(pictures, kUi, "ui/radius_unboost"));
        if (radius > 1.0f) icons.push_back(TDSetPicture(pictures, kUi, "ui/radius_boost"));
        if (damage < 1.0f) icons.push_back(TDSetPicture(pictures, kUi, "ui/power_unboost"));
        if (damage > 1.0f) icons.push_back(TDSetPicture(pictures, kUi, "ui/power_boost"));
        if (income != 1.0f) icons.push_back(pictures.File(kIncomeIcon));
        // n counts every icon pushed, including ones whose picture failed to load, so a missing
        // picture leaves a gap in the row rather than closing it up.
        const float n = static_cast<float>(icons.size());
        for (size_t k = 0; k < icons.size(); ++k) {
            if (!icons[k]) continue;
            TDFrameEntry icon;
            icon.name = "#" + std::to_string(i) + "/icon";
            icon.image = icons[k];
            // Icons are 33 units apart and the row is centred on cx, truncated to whole units;
            // with three icons and cx = 100 their left edges sit at 67, 100 and 133.
            const float x = static_cast<float>(static_cast<int>(cx - std::max(n - 1.0f, 0.0f) * 33.0f / 2 +
                                                                static_cast<float>(k) * 33.0f));
            const float y = cy + 25.0f;
            SetRect(icon, x, y, float(icon.image.Width()), float(icon.image.Height()));
            // The icon sorts by a point 30 units below its row's top, so it draws after pieces
            // whose bottom edge is above that.
            icon.depth = y + 30.0f;
            Add(std::move(icon), -1);
        }
    }
}

bool TDFieldArtwork::RefreshSpot(const TDMap& map, TDSpritePictures& pictures, TDFrameEntry& entry, int index)
{
    // An index outside the level's spots hides the frame instead of failing.
    if (index < 0 || static_cast<size_t>(index) >= map.level.spots.size()) return false;
    const TDSpot& spot = map.level.spots[static_cast<size_t>(index)];
    if (!spot.shown) return false;
    const char* name = SpotPicture(spot);
    render::Image image = name ? TDSetPicture(pictures, kSpots, name) : render::Image();
    const bool same = image.GetTexture() == entry.image.GetTexture() && image.AtlasX() == entry.image.AtlasX() &&
                      image.AtlasY() == entry.image.AtlasY();
    // A width above 0 marks a frame already laid out; with the same picture nothing is redone, so
    // the per-frame call is cheap, while the first call always lays out the rectangle.
    if (entry.width > 0 && same) return true;
    entry.image = image;
    const float width = float(image.Width()), height = float(image.Height());
    // The frame is centred on the spot's point and truncated to whole units: a 64x64 picture at
    // spot (100.5, 200) gets the rectangle (68, 168, 64, 64).
    SetRect(entry, static_cast<float>(static_cast<int>(spot.x - width / 2)),
            static_cast<float>(static_cast<int>(spot.y - height / 2)), width, height);
    return true;
}
