#pragma once
#include "TD/Battle/TDPoint.h"
#include "TD/Battle/TDSpot.h"
#include "TD/Battle/TDWaveProto.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What one level file may hold. Real levels stay far below every limit; a
// file beyond one is cut there with a log line, so that a single broken or
// hostile file cannot make the field take minutes or gigabytes, and numbers
// are clamped on reading so that no sum of them overflows.
namespace TDLevelLimits {
constexpr size_t kPoints = 5000;
constexpr size_t kLinks = 5000;
constexpr size_t kSpots = 500;
constexpr size_t kParams = 64;            // parameters of one point or spot
constexpr size_t kWaves = 500;
constexpr size_t kEntriesPerWave = 2000;
constexpr size_t kEntries = 20000;        // the entries of all waves together
constexpr int kSeconds = 86400;           // a wave's timeout and the waves offset lie within ±kSeconds
constexpr int kGold = 1000000;            // the budget and a wave's wipe award lie within ±kGold
constexpr float kCoordinate = 100000.0f;  // positions, anchors and entry lanes lie within ±kCoordinate
constexpr float kTimePosition = kSeconds * 45.0f; // an entry's x (45 units a second)
constexpr float kScale = 1000.0f;         // a wave's time scale lies within ±kScale
} // namespace TDLevelLimits

// The static content of one level file: path graph, build spots, budget,
// artwork folder and waves. Filled by TDLevelReader, which indexes the
// points by id once they are read; an empty level (nothing parsed) is a
// valid value.
struct TDLevel {
    std::vector<TDPoint> points;
    // (id, index in `points` of the first point with that id), by id: an
    // enemy looks its route's points up every frame. Empty for a level whose
    // points were not indexed; then lookups go through `points`.
    std::vector<std::pair<int, uint32_t>> pointsById;
    std::vector<TDLink> links;
    std::vector<TDSpot> spots;
    int budget = 0;
    std::string artworkFolder;   // layout folder of the level's artwork, "td/data/..."
    float wavesOffset = 0.0f;
    std::vector<std::unique_ptr<TDWaveProto>> waves;   // only waves with at least one entry

    // The first point with the id; null or -1 when none has it.
    const TDPoint* FindPoint(int id) const;
    int FindPointIndex(int id) const;
    void IndexPoints();
    // First point whose parameter `name` equals 1.
    const TDPoint* FirstPointWith(const char* name) const;
    const TDPoint* SpawnPoint() const { return FirstPointWith("spawn"); }
    const TDPoint* GoalPoint() const { return FirstPointWith("goal"); }
};
