#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TDUnit;

// The enemies of the field sorted into square cells, built when many area
// effects are about to look for the enemies around them, so that each looks
// at the cells its area touches instead of at every enemy. It holds the
// positions of the moment it was built: it serves only while no enemy moves.
class TDUnitGrid {
public:
    void Build(const std::vector<std::unique_ptr<TDUnit>>& units);
    void Clear() { mBuilt = false; }

    // The indexes into `units` of the enemies that may lie within `radius` of
    // (x, y), ascending (the order of `units`): those of the touched cells and
    // every enemy added since the grid was built. A superset: the caller
    // tests the exact distance. False when the grid is not built or the area
    // holds too many of the enemies to gain from it (the caller looks at
    // every enemy).
    bool Near(const std::vector<std::unique_ptr<TDUnit>>& units, float x, float y, float radius,
              std::vector<size_t>& out) const;

private:
    static constexpr float kCell = 64.0f;
    static constexpr int kMaxSide = 256;   // cells per side; a wider field gets larger cells

    bool mBuilt = false;
    size_t mCount = 0;   // enemies when built
    float mMinX = 0.0f, mMinY = 0.0f, mCell = kCell;
    int mCols = 0, mRows = 0;
    std::vector<uint32_t> mCellStart;   // per cell, where its indexes start in mIndexes (one more at the end)
    std::vector<uint32_t> mIndexes;     // enemy indexes by cell, ascending within a cell
    std::vector<uint32_t> mScratch;
};
