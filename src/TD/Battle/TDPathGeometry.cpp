/*
 * Keeps lane polylines per path link, filled from a binary cache or computed on demand. Route
 * remembers the point route for each start, goal and straight flag. Lane returns the polyline at
 * one offset on one link and, on a miss, computes it along with every other known offset still
 * missing on that link, storing them in the link's record. Compute fills lanes ahead of time for
 * every spawn's route and every wave entry's offset. When mShared is set, TDLaneCache lets links
 * with identical endpoints, anchor and offset share results.
 */
#include "TD/Battle/TDPathGeometry.h"

#include "Core/Base/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Little-endian reader that refuses to run past the end.
class CacheReader {
public:
    CacheReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    bool ReadInt(int32_t& out)
    {
        uint32_t raw = 0;
        if (!ReadRaw(raw)) return false;
        out = static_cast<int32_t>(raw);
        return true;
    }

    bool ReadFloat(float& out)
    {
        uint32_t raw = 0;
        if (!ReadRaw(raw)) return false;
        std::memcpy(&out, &raw, sizeof out);
        // A NaN or infinite float counts as a failed read, so such a value rejects the whole
        // cache.
        return std::isfinite(out);
    }

    // A count of items of `itemSize` bytes that must fit in what is left.
    bool ReadCount(size_t itemSize, int32_t& out) { return ReadInt(out) && out >= 0 && static_cast<size_t>(out) <= Left() / itemSize; }

    size_t Left() const { return mSize - mOffset; }

private:
    bool ReadRaw(uint32_t& out)
    {
        if (Left() < 4) return false;
        const uint8_t* p = mData + mOffset;
        // Bytes are assembled least significant first, whatever the host's byte order.
        out = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
              static_cast<uint32_t>(p[3]) << 24;
        mOffset += 4;
        return true;
    }

    const uint8_t* mData;
    size_t mSize;
    size_t mOffset = 0;
};

} // namespace

bool TDPathGeometry::ReadCache(const uint8_t* data, size_t size, size_t linkCount)
{
    mRecords.clear();
    CacheReader reader(data, size);
    std::deque<Record> records;
    int32_t recordCount = 0;
    // The smallest record is three ints.
    bool ok = reader.ReadCount(12, recordCount);
    for (int32_t r = 0; ok && r < recordCount; ++r) {
        Record record;
        int32_t pairCount = 0, laneCount = 0;
        ok = reader.ReadInt(record.linkIndex) && record.linkIndex >= 0 &&
             static_cast<size_t>(record.linkIndex) < linkCount && reader.ReadCount(8, pairCount);
        for (int32_t p = 0; ok && p < pairCount; ++p) {
            std::pair<int32_t, float> pair;
            ok = reader.ReadInt(pair.first) && reader.ReadFloat(pair.second);
            record.pairs.push_back(pair);
        }
        ok = ok && reader.ReadCount(8, laneCount);
        for (int32_t l = 0; ok && l < laneCount; ++l) {
            int32_t offset = 0, sampleCount = 0;
            // A sample is five floats, 20 bytes, read as extra, nx, ny, x, y.
            ok = reader.ReadInt(offset) && reader.ReadCount(20, sampleCount);
            // The polyline is sized only after its count passed the bytes-left check.
            TDPolyline polyline(ok ? static_cast<size_t>(sampleCount) : 0);
            for (TDPathSample& sample : polyline) {
                if (!ok) break;
                ok = reader.ReadFloat(sample.extra) && reader.ReadFloat(sample.nx) && reader.ReadFloat(sample.ny) &&
                     reader.ReadFloat(sample.x) && reader.ReadFloat(sample.y);
            }
            // A repeated offset within one record replaces the earlier lane.
            if (ok) record.lanes[offset] = std::move(polyline);
        }
        if (ok) records.push_back(std::move(record));
    }
    // Any failure or any trailing byte rejects the cache; the records were cleared at the start,
    // so they stay empty.
    if (!ok || reader.Left() != 0) return false;
    mRecords = std::move(records);
    return true;
}

void TDPathGeometry::Compute(const TDLevel& level, int goalId)
{
    const TDPoint* defaultSpawn = level.SpawnPoint();
    for (const TDPoint& spawn : level.points) {
        // Only points whose spawn value is exactly 1 are spawns.
        if (spawn.params.Get("spawn") != 1.0f) continue;
        const std::vector<int>& route = Route(level, spawn.id, goalId);
        for (const auto& wave : level.waves) {
            // A wave with spawner -1 belongs to the level's default spawn point.
            const bool ours = wave->spawner == spawn.id || (wave->spawner == -1 && defaultSpawn == &spawn);
            if (!ours) continue;
            // Every link of the route is computed at each entry's offset, so later Lane calls are
            // lookups.
            for (const auto& entry : wave->entries)
                for (size_t i = 0; i + 1 < route.size(); ++i)
                    Lane(level, TDPathGraph::LinkBetween(level, route[i], route[i + 1]), entry->LaneOffset());
        }
    }
}

const TDPolyline* TDPathGeometry::Find(int linkIndex, int offset) const
{
    for (const Record& record : mRecords) {
        if (record.linkIndex != linkIndex) continue;
        const auto lane = record.lanes.find(offset);
        if (lane != record.lanes.end()) return &lane->second;
    }
    return nullptr;
}

const TDPolyline* TDPathGeometry::Lane(const TDLevel& level, int linkIndex, int offset)
{
    // An index outside the level's links gives null.
    if (linkIndex < 0 || static_cast<size_t>(linkIndex) >= level.links.size()) return nullptr;
    if (const TDPolyline* found = Find(linkIndex, offset)) return found;
    // The set of offsets is gathered once from all wave entries, sorted and made unique.
    if (mOffsets.empty()) {
        for (const auto& wave : level.waves)
            for (const auto& entry : wave->entries) mOffsets.push_back(entry->LaneOffset());
        std::sort(mOffsets.begin(), mOffsets.end());
        mOffsets.erase(std::unique(mOffsets.begin(), mOffsets.end()), mOffsets.end());
    }
    // The asked offset goes first, then each known offset not yet stored for this link: with known
    // offsets -10, 0 and 10, asking 0 with -10 stored computes 0 and 10 in one call.
    std::vector<int> offsets{offset};
    for (const int other : mOffsets)
        if (other != offset && !Find(linkIndex, other)) offsets.push_back(other);
    const TDLink& link = level.links[static_cast<size_t>(linkIndex)];
    std::vector<TDPolyline> lanes = mShared ? mShared->Get(level, link, offsets) : TDPathGraph::ComputeLanes(level, link, offsets);
    Record& record = RecordFor(linkIndex);
    // The computed lanes come back in the order of offsets, so index k belongs to offsets[k].
    for (size_t k = 0; k < offsets.size(); ++k) record.lanes[offsets[k]] = std::move(lanes[k]);
    return &record.lanes[offset];
}

const std::vector<int>& TDPathGeometry::Route(const TDLevel& level, int startId, int goalId, bool straight)
{
    // Routes are kept in a list searched linearly; a straight route is just start and goal, with
    // no search.
    for (const KnownRoute& known : mRoutes)
        if (known.startId == startId && known.goalId == goalId && known.straight == straight) return known.points;
    mRoutes.push_back({startId, goalId, straight,
                       straight ? std::vector<int>{startId, goalId} : TDPathGraph::FindRoute(level, startId, goalId)});
    return mRoutes.back().points;
}

TDPathGeometry::Record& TDPathGeometry::RecordFor(int linkIndex)
{
    // A link without a record gets an empty one appended.
    for (Record& record : mRecords)
        if (record.linkIndex == linkIndex) return record;
    mRecords.push_back(Record{linkIndex, {}, {}});
    return mRecords.back();
}

std::vector<TDPolyline> TDLaneCache::Get(const TDLevel& level, const TDLink& link, std::span<const int> offsets)
{
    const TDPoint* a = level.FindPoint(link.startId);
    const TDPoint* b = level.FindPoint(link.endId);
    // With an endpoint missing the lanes are computed but not cached.
    if (!a || !b) return TDPathGraph::ComputeLanes(level, link, offsets);
    // The key compares float bits, so only bit-identical coordinates share a lane; 0.0 and -0.0 do
    // not.
    const auto key = [&](int offset) {
        return std::array<uint32_t, 7>{std::bit_cast<uint32_t>(a->x),        std::bit_cast<uint32_t>(a->y),
                                       std::bit_cast<uint32_t>(link.anchorX), std::bit_cast<uint32_t>(link.anchorY),
                                       std::bit_cast<uint32_t>(b->x),         std::bit_cast<uint32_t>(b->y),
                                       static_cast<uint32_t>(offset)};
    };
    std::vector<int> missing;
    for (const int offset : offsets)
        if (!mLanes.contains(key(offset))) missing.push_back(offset);
    // Only the offsets not yet cached are computed, all in one call.
    std::vector<TDPolyline> built = TDPathGraph::ComputeLanes(level, link, missing);
    for (size_t k = 0; k < missing.size(); ++k) mLanes[key(missing[k])] = std::move(built[k]);
    std::vector<TDPolyline> lanes;
    lanes.reserve(offsets.size());
    // Every asked offset is cached by now; the caller gets copies.
    for (const int offset : offsets) lanes.push_back(mLanes[key(offset)]);
    return lanes;
}
