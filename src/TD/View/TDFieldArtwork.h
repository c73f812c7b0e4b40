#pragma once
#include "TD/View/TDFrameEntry.h"

#include <vector>

class TDMap;
class TDSpritePictures;

// The level's artwork as drawable entries: every picture layer of the
// level's layout folder, a frame per build spot and the spots' bonus icons,
// in drawing order (bottom edge ascending). Built once per level; the spot
// frames follow their spots (hidden under a tower, the plain picture once
// bought) every frame.
class TDFieldArtwork {
public:
    void Build(const TDMap& map, TDSpritePictures& pictures);
    // Brings the spot frames up to date and hands out the entries to draw,
    // in order, skipping hidden ones.
    template <class Visit>
    void ForEachShown(const TDMap& map, TDSpritePictures& pictures, Visit&& visit)
    {
        for (size_t i = 0; i < mEntries.size(); ++i) {
            if (mSpot[i] >= 0 && !RefreshSpot(map, pictures, mEntries[i], mSpot[i])) continue;
            visit(mEntries[i]);
        }
    }
    const std::vector<TDFrameEntry>& Entries() const { return mEntries; }

private:
    void AddLayers(const TDMap& map, TDSpritePictures& pictures);
    void AddSpots(const TDMap& map, TDSpritePictures& pictures);
    // False when the spot's frame is hidden.
    static bool RefreshSpot(const TDMap& map, TDSpritePictures& pictures, TDFrameEntry& entry, int spot);
    void Add(TDFrameEntry entry, int spot);

    std::vector<TDFrameEntry> mEntries;   // depth = the bottom edge the entry sorts by
    std::vector<int> mSpot;               // spot index of a spot frame, -1 for other entries
};
