#include "TD/Battle/TDUnitGrid.h"

#include "TD/Battle/TDUnit.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Sets `list` to `count` copies of `value`, growing its room by half again
// at least, so that a field whose crowd grows by a few enemies now and then
// does not ask the heap every time.
template <class T>
void Refill(std::vector<T>& list, size_t count, T value)
{
    if (count > list.capacity()) list.reserve(std::max(count, list.capacity() + list.capacity() / 2));
    list.assign(count, value);
}

} // namespace

void TDUnitGrid::Reserve(size_t enemies)
{
    mEntries.reserve(enemies);
    mStray.reserve(enemies);
    mMarks.reserve((enemies + 63) / 64);
    // A field of fewer enemies is never sorted into cells.
    if (enemies < kFewest) return;
    const size_t cells = static_cast<size_t>(kMaxSide) * static_cast<size_t>(kMaxSide);
    mCellStart.reserve(cells + 1);
    mScratch.reserve(cells);
}

void TDUnitGrid::Build(const std::vector<std::unique_ptr<TDUnit>>& units)
{
    mBuilt = false;
    mCount = units.size();
    // A look at each of a few enemies costs less than sorting them into cells.
    if (mCount < kFewest) return;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& unit : units)
        if (std::isfinite(unit->x) && std::isfinite(unit->y)) {
            minX = std::min(minX, unit->x);
            maxX = std::max(maxX, unit->x);
            minY = std::min(minY, unit->y);
            maxY = std::max(maxY, unit->y);
        }
    if (!(minX <= maxX)) return;
    // An enemy without a finite position is in no cell; how a caller's
    // distance test takes it is the caller's, so it is always a candidate.
    mStray.clear();
    mMinX = minX;
    mMinY = minY;
    mCell = std::max({kCell, (maxX - minX) / (kMaxSide - 1), (maxY - minY) / (kMaxSide - 1)});
    mCols = static_cast<int>((maxX - minX) / mCell) + 1;
    mRows = static_cast<int>((maxY - minY) / mCell) + 1;
    const size_t cells = static_cast<size_t>(mCols) * static_cast<size_t>(mRows);
    Refill(mCellStart, cells + 1, 0u);
    auto cellOf = [this](const TDUnit& unit) {
        const int cx = std::min(mCols - 1, static_cast<int>((unit.x - mMinX) / mCell));
        const int cy = std::min(mRows - 1, static_cast<int>((unit.y - mMinY) / mCell));
        return static_cast<size_t>(cy) * static_cast<size_t>(mCols) + static_cast<size_t>(cx);
    };
    for (const auto& unit : units)
        if (std::isfinite(unit->x) && std::isfinite(unit->y)) ++mCellStart[cellOf(*unit) + 1];
    for (size_t c = 0; c < cells; ++c) mCellStart[c + 1] += mCellStart[c];
    Refill(mEntries, mCellStart[cells], Entry{});
    std::vector<uint32_t>& next = mScratch;
    Refill(next, cells, 0u);
    std::copy(mCellStart.begin(), mCellStart.end() - 1, next.begin());
    for (size_t i = 0; i < units.size(); ++i) {
        const TDUnit& unit = *units[i];
        if (std::isfinite(unit.x) && std::isfinite(unit.y))
            mEntries[next[cellOf(unit)]++] = {unit.x, unit.y, static_cast<uint32_t>(i)};
        else
            mStray.push_back(static_cast<uint32_t>(i));
    }
    mBuilt = true;
}

bool TDUnitGrid::Near(const std::vector<std::unique_ptr<TDUnit>>& units, float x, float y, float radius,
                      std::vector<size_t>& out, Order order)
{
    out.clear();
    if (!mBuilt || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) return false;
    // A unit of slack, far above the rounding of float positions on any
    // field, so that an enemy at the edge of the reach is never missed.
    const float reach = std::fabs(radius) + 1.0f;
    auto column = [this](float v) { return static_cast<int>(std::clamp(std::floor((v - mMinX) / mCell), -1.0f, static_cast<float>(mCols))); };
    auto row = [this](float v) { return static_cast<int>(std::clamp(std::floor((v - mMinY) / mCell), -1.0f, static_cast<float>(mRows))); };
    const int x0 = std::max(0, column(x - reach)), x1 = std::min(mCols - 1, column(x + reach));
    const int y0 = std::max(0, row(y - reach)), y1 = std::min(mRows - 1, row(y + reach));
    if (x0 <= x1 && y0 <= y1) {
        // The cells of one row of the area follow each other in the list.
        auto cell = [this](int cx, int cy) { return static_cast<size_t>(cy) * static_cast<size_t>(mCols) + static_cast<size_t>(cx); };
        auto first = [&](int cy) { return mCellStart[cell(x0, cy)]; };
        auto last = [&](int cy) { return mCellStart[cell(x1, cy) + 1]; };
        // The positions kept in the grid sort out the enemies of the cells'
        // corners without reading the enemies themselves. The list's order
        // comes back through one mark per enemy, read word by word.
        const float reachSquared = reach * reach;
        if (order == ListOrder) Refill(mMarks, (mCount + 63) / 64, uint64_t{0});
        auto take = [&](uint32_t index) {
            if (order == ListOrder)
                mMarks[index / 64] |= uint64_t{1} << (index % 64);
            else
                out.push_back(index);
        };
        for (int cy = y0; cy <= y1; ++cy)
            for (uint32_t k = first(cy), end = last(cy); k < end; ++k) {
                const Entry& entry = mEntries[k];
                const float dx = entry.x - x, dy = entry.y - y;
                if (dx * dx + dy * dy <= reachSquared) take(entry.index);
            }
        for (const uint32_t index : mStray) take(index);
        if (order == ListOrder)
            for (size_t word = 0; word < mMarks.size(); ++word)
                for (uint64_t bits = mMarks[word]; bits != 0; bits &= bits - 1)
                    out.push_back(word * 64 + static_cast<size_t>(std::countr_zero(bits)));
    } else {
        out.insert(out.end(), mStray.begin(), mStray.end());
    }
    for (size_t i = mCount; i < units.size(); ++i) out.push_back(i);
    return true;
}
