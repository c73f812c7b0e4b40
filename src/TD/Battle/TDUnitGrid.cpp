#include "TD/Battle/TDUnitGrid.h"

#include "TD/Battle/TDUnit.h"

#include <algorithm>
#include <cmath>

void TDUnitGrid::Build(const std::vector<std::unique_ptr<TDUnit>>& units)
{
    mBuilt = false;
    mCount = units.size();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& unit : units)
        if (std::isfinite(unit->x) && std::isfinite(unit->y)) {
            minX = std::min(minX, unit->x);
            maxX = std::max(maxX, unit->x);
            minY = std::min(minY, unit->y);
            maxY = std::max(maxY, unit->y);
        }
    if (!(minX <= maxX)) return;
    // An enemy without a finite position is never within an area's reach,
    // so it is in no cell.
    mMinX = minX;
    mMinY = minY;
    mCell = std::max({kCell, (maxX - minX) / (kMaxSide - 1), (maxY - minY) / (kMaxSide - 1)});
    mCols = static_cast<int>((maxX - minX) / mCell) + 1;
    mRows = static_cast<int>((maxY - minY) / mCell) + 1;
    const size_t cells = static_cast<size_t>(mCols) * static_cast<size_t>(mRows);
    mCellStart.assign(cells + 1, 0);
    auto cellOf = [this](const TDUnit& unit) {
        const int cx = std::min(mCols - 1, static_cast<int>((unit.x - mMinX) / mCell));
        const int cy = std::min(mRows - 1, static_cast<int>((unit.y - mMinY) / mCell));
        return static_cast<size_t>(cy) * static_cast<size_t>(mCols) + static_cast<size_t>(cx);
    };
    for (const auto& unit : units)
        if (std::isfinite(unit->x) && std::isfinite(unit->y)) ++mCellStart[cellOf(*unit) + 1];
    for (size_t c = 0; c < cells; ++c) mCellStart[c + 1] += mCellStart[c];
    mIndexes.resize(mCellStart[cells]);
    std::vector<uint32_t>& next = mScratch;
    next.assign(mCellStart.begin(), mCellStart.end() - 1);
    for (size_t i = 0; i < units.size(); ++i)
        if (std::isfinite(units[i]->x) && std::isfinite(units[i]->y)) mIndexes[next[cellOf(*units[i])]++] = static_cast<uint32_t>(i);
    mBuilt = true;
}

bool TDUnitGrid::Near(const std::vector<std::unique_ptr<TDUnit>>& units, float x, float y, float radius,
                      std::vector<size_t>& out) const
{
    out.clear();
    if (!mBuilt || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) return false;
    // One cell more on every side: an enemy on a cell border is never missed
    // through rounding.
    const float reach = std::fabs(radius);
    auto column = [this](float v) { return static_cast<int>(std::clamp(std::floor((v - mMinX) / mCell), -1.0f, static_cast<float>(mCols))); };
    auto row = [this](float v) { return static_cast<int>(std::clamp(std::floor((v - mMinY) / mCell), -1.0f, static_cast<float>(mRows))); };
    const int x0 = std::max(0, column(x - reach) - 1), x1 = std::min(mCols - 1, column(x + reach) + 1);
    const int y0 = std::max(0, row(y - reach) - 1), y1 = std::min(mRows - 1, row(y + reach) + 1);
    // An area over most of the field is served faster by looking at every enemy.
    size_t candidates = 0;
    for (int cy = y0; cy <= y1; ++cy)
        candidates += mCellStart[static_cast<size_t>(cy) * static_cast<size_t>(mCols) + static_cast<size_t>(x1) + 1] -
                      mCellStart[static_cast<size_t>(cy) * static_cast<size_t>(mCols) + static_cast<size_t>(x0)];
    if (candidates > mCount / 4) return false;
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx) {
            const size_t cell = static_cast<size_t>(cy) * static_cast<size_t>(mCols) + static_cast<size_t>(cx);
            out.insert(out.end(), mIndexes.begin() + mCellStart[cell], mIndexes.begin() + mCellStart[cell + 1]);
        }
    std::sort(out.begin(), out.end());
    for (size_t i = mCount; i < units.size(); ++i) out.push_back(i);
    return true;
}
