#pragma once
#include "TD/Battle/TDPathGraph.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <utility>
#include <vector>

// Lanes kept across levels by a caller that plays many levels of the same
// data (normal and hardcore files of a level share their paths): a lane is a
// function of its curve's three points and its offset alone.
class TDLaneCache {
public:
    // The lanes of the link at the offsets, one for each; those not kept yet
    // are built together. A link naming a missing point has no curve and
    // is not kept.
    std::vector<TDPolyline> Get(const TDLevel& level, const TDLink& link, std::span<const int> offsets);

private:
    std::map<std::array<uint32_t, 7>, TDPolyline> mLanes;   // the curve's bits and the offset
};

// The level's lane polylines, keyed by link and lane offset: prepared once
// per level (read from the level's cache file or computed) so that moving an
// enemy only follows stored samples. A lane that was not prepared is computed
// the first time an enemy asks for it, together with the link's lanes at the
// other offsets of the level's spawn entries: they share most of their work.
class TDPathGeometry {
public:
    struct Record {
        int linkIndex = 0;
        std::vector<std::pair<int32_t, float>> pairs;   // carried by cache files, unused
        std::map<int, TDPolyline> lanes;
    };

    void Clear()
    {
        mRecords.clear();
        mRoutes.clear();
        mOffsets.clear();
    }
    // Lanes to be computed come from this cache (null: computed here).
    void Share(TDLaneCache* cache) { mShared = cache; }

    // Reads a cache file's bytes. The whole file is rejected (false, store
    // left empty) when it is truncated, has trailing bytes, names a link the
    // level does not have, or holds values that are not finite.
    bool ReadCache(const uint8_t* data, size_t size, size_t linkCount);

    // Prepares the lanes every spawn point's route needs for the entries of
    // its waves (waves with spawner -1 belong to the default spawn point).
    void Compute(const TDLevel& level, int goalId);

    // The stored lane, computing and storing it when missing; null only when
    // the link index is out of range.
    const TDPolyline* Lane(const TDLevel& level, int linkIndex, int offset);
    // The stored lane without computing.
    const TDPolyline* Find(int linkIndex, int offset) const;

    const std::deque<Record>& Records() const { return mRecords; }

    // The shortest route between two points (or the straight one of
    // flyers), found once per level: every enemy entering at a point, and
    // every one released on the field, asks for it, and enemies keep it
    // until the level ends.
    const std::vector<int>& Route(const TDLevel& level, int startId, int goalId, bool straight = false);

private:
    struct KnownRoute {
        int startId = 0;
        int goalId = 0;
        bool straight = false;
        std::vector<int> points;
    };

    Record& RecordFor(int linkIndex);
    std::deque<Record> mRecords;   // stable addresses: enemies keep lane pointers
    std::vector<int> mOffsets;     // of the level's spawn entries; found on first use
    std::deque<KnownRoute> mRoutes;   // stable addresses: callers keep the routes they get
    TDLaneCache* mShared = nullptr;
};
