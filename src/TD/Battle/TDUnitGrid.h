#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TDUnit;

// The enemies of the field sorted into square cells, built when many area
// effects and towers are about to look for the enemies around them, so that
// each looks at the cells its area touches instead of at every enemy. It
// holds the positions of the moment it was built: it serves only while no
// enemy moves (enemies added since are always candidates).
class TDUnitGrid {
public:
    void Build(const std::vector<std::unique_ptr<TDUnit>>& units);
    // Room for so many enemies on the field, and for the most cells: the
    // crowd spreads over more of them as a battle goes on.
    void Reserve(size_t enemies);
    void Clear() { mBuilt = false; }

    // Whether the caller needs the enemies in the order of the field's list
    // (a choice among them depends on it), or takes each enemy for itself
    // (what it does to one enemy neither depends on nor changes another).
    enum Order { ListOrder, AnyOrder };

    // The indexes into `units` of the enemies that may lie within `radius` of
    // (x, y): those of the touched cells within a little more than the
    // radius and those without a finite position, then every enemy added
    // since the grid was built; ascending (the
    // order of `units`) when asked. A superset: the caller tests the exact
    // distance. False when the grid is not built, or was built over too few
    // enemies to gain from it (the caller looks at every enemy).
    bool Near(const std::vector<std::unique_ptr<TDUnit>>& units, float x, float y, float radius,
              std::vector<size_t>& out, Order order = ListOrder);

    // Calls fn(unit) for every enemy of `units` that may lie within `radius`
    // of (x, y): the grid's candidates when it serves the area, else every
    // enemy. The caller tests the exact distance; `scratch` holds the
    // candidates meanwhile.
    template <class Fn>
    void ForNear(const std::vector<std::unique_ptr<TDUnit>>& units, float x, float y, float radius, Order order,
                 std::vector<size_t>& scratch, Fn&& fn)
    {
        if (Near(units, x, y, radius, scratch, order)) {
            for (const size_t i : scratch) fn(*units[i]);
            return;
        }
        for (size_t i = 0; i < units.size(); ++i) fn(*units[i]);
    }

private:
    // About the reach of the field's many small areas (burning ground), so
    // that one looks at the few cells around it.
    static constexpr float kCell = 32.0f;
    static constexpr size_t kFewest = 64;   // enemies on the field for the grid to serve
    static constexpr int kMaxSide = 256;   // cells per side; a wider field gets larger cells

    bool mBuilt = false;
    size_t mCount = 0;   // enemies when built
    float mMinX = 0.0f, mMinY = 0.0f, mCell = kCell;
    int mCols = 0, mRows = 0;
    struct Entry {
        float x, y;       // the enemy's position when the grid was built
        uint32_t index;   // into the field's list
    };
    std::vector<uint32_t> mCellStart;   // per cell, where its entries start in mEntries (one more at the end)
    std::vector<Entry> mEntries;        // by cell, ascending index within a cell
    std::vector<uint32_t> mStray;   // enemies without a finite position, ascending
    std::vector<uint32_t> mScratch;
    std::vector<uint64_t> mMarks;   // one bit per enemy, for answers in the list's order
};
