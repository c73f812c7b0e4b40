#pragma once
#include "TD/Battle/TDPoint.h"
#include "TD/Battle/TDSpot.h"
#include "TD/Battle/TDWaveProto.h"

#include <memory>
#include <string>
#include <vector>

// The static content of one level file: path graph, build spots, budget,
// artwork folder and waves. Filled by TDLevelReader; an empty level (nothing
// parsed) is a valid value.
struct TDLevel {
    std::vector<TDPoint> points;
    std::vector<TDLink> links;
    std::vector<TDSpot> spots;
    int budget = 0;
    std::string artworkFolder;   // layout folder of the level's artwork, "td/data/..."
    float wavesOffset = 0.0f;
    std::vector<std::unique_ptr<TDWaveProto>> waves;   // only waves with at least one entry

    const TDPoint* FindPoint(int id) const;
    int FindPointIndex(int id) const;
    // First point whose parameter `name` equals 1.
    const TDPoint* FirstPointWith(const char* name) const;
    const TDPoint* SpawnPoint() const { return FirstPointWith("spawn"); }
    const TDPoint* GoalPoint() const { return FirstPointWith("goal"); }
};
