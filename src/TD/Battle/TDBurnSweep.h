#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TDUnit;

// Burns the burning-ground areas that tick in one pass over the field's
// modifiers together. A volley of splash shells leaves one area around
// every enemy it hit, all made on one frame, so they tick on one frame every
// second: thousands of areas over a dense crowd, each of which would look
// for its own enemies. Gathered instead, the areas are sorted by the square
// cell their centre lies in, and each enemy meets the areas of the cells
// within the widest reach around it. When every area deals the same damage,
// the order of the hits makes no difference: an enemy counts the areas it
// stands in and takes that many hits at once where the result of so many
// subtractions is exact (see TDNumber), one by one otherwise. Areas of
// different damages hit it in the order they ticked, as when each area
// burnt on its own, so that its health ends the same to the last bit.
class TDBurnSweep {
public:
    // Room for so many areas ticking at once, taken when a level starts so
    // that a battle's frames need not ask the heap.
    void Reserve(size_t areas);

    // From here to Burn, areas are gathered instead of burning at once.
    void Gather()
    {
        mAreas.clear();
        mGathering = true;
    }
    bool Gathering() const { return mGathering; }
    // An area of `reach` around (x, y) ticks and deals `damage` to every
    // enemy within (the exact test of the area); `enemies` is the number on
    // the field when it ticks: those added later were not there to burn.
    void Add(float x, float y, float reach, float damage, size_t enemies)
    {
        mAreas.push_back({x, y, reach, damage, static_cast<uint32_t>(enemies)});
    }
    // Deals the gathered areas' damages to `units` and ends the gathering.
    void Burn(const std::vector<std::unique_ptr<TDUnit>>& units);

private:
    // Cells at least this wide; at half the widest reach, an enemy meets
    // the areas of five rows of five cells.
    static constexpr float kCell = 16.0f;
    static constexpr int kMaxSide = 256;   // cells per side; wider spreads get larger cells
    // Fewer pairs of area and enemy than this are cheaper to test one by one
    // than to sort into cells.
    static constexpr size_t kFewestPairs = 4096;

    struct Area {
        float x, y, reach, damage;
        uint32_t enemies;
    };
    // Every area over every enemy: for few areas, and for areas whose
    // centre or reach is not a finite number (no cell holds them).
    void BurnEach(const std::vector<std::unique_ptr<TDUnit>>& units) const;
    // Lays out the cells over the areas' centres; false when an area has no
    // finite place or reach.
    bool Layout();
    void Sort();
    // The range of cells [first, last] along one axis within the widest
    // reach of `at`; false when it misses the layout (or `at` is not a
    // finite number).
    bool Span(float at, float origin, int count, int& first, int& last) const;
    // The number of the areas in entries [begin, end) whose exact test holds
    // the point, for an enemy that every area met.
    uint32_t CountHolding(uint32_t begin, uint32_t end, float x, float y) const;
    // Calls `fn(area)` for every area in entries [begin, end) that holds the
    // point and ticked while the enemy `index` was on the field.
    template <class Fn>
    void ForHolding(uint32_t begin, uint32_t end, float x, float y, size_t index, Fn&& fn) const;

    bool mGathering = false;
    std::vector<Area> mAreas;   // in the order they ticked
    float mMinX = 0.0f, mMinY = 0.0f, mCell = kCell;
    float mReach = 0.0f;   // the widest reach, with the slack of its rounding
    int mCols = 0, mRows = 0;
    std::vector<uint32_t> mCellStart;   // per cell, where its entries start (one more at the end)
    std::vector<uint32_t> mNext;        // filling position per cell while sorting
    std::vector<uint32_t> mAreaCell;    // per area, the cell of its centre
    // The entries by cell, ascending area within a cell: the area's centre,
    // the squared distances within which its exact test surely holds and
    // beyond which it surely fails, and the area.
    std::vector<float> mEntryX, mEntryY, mSurelyIn, mSurelyOut;
    std::vector<uint32_t> mEntryArea;
    std::vector<uint32_t> mHits;   // one enemy's areas of different damages, to put in order
};
