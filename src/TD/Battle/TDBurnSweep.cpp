#include "TD/Battle/TDBurnSweep.h"

#include "TD/Battle/TDHypot.h"
#include "TD/Battle/TDUnit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Sets `list` to `count` copies of `value`, growing its room by half again
// at least, so that it seldom asks the heap again.
template <class T>
void Refill(std::vector<T>& list, size_t count, T value)
{
    if (count > list.capacity()) list.reserve(std::max(count, list.capacity() + list.capacity() / 2));
    list.assign(count, value);
}

// What an area's box around its reach adds on every side: a unit for the
// rounding of positions on a field of ordinary size, and a share of the
// magnitudes for fields far from the origin, so that no enemy the exact test
// accepts lies outside the cells of the box.
float Slack(float x, float y, float reach)
{
    return 1.0f + 1.0e-6f * (std::fabs(x) + std::fabs(y) + std::fabs(reach));
}

// Four floats or ints at once, in whatever vector registers the machine has.
using Floats = float __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));

Floats Load(const float* at)
{
    Floats value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The squared distances from an area's centre within which its exact test
// (the distance, in double precision rounded to float, against the reach)
// surely holds and beyond which it surely fails, computed in float: a
// margin far above the rounding of either. A reach too small or too large
// for squares in float leaves every distance to the exact test.
void SquaredBounds(float reach, float& surelyIn, float& surelyOut)
{
    if (reach > 1.0e-10f && reach < 1.0e18f) {
        const float squared = reach * reach;
        surelyIn = squared * (1.0f - 1.0e-5f);
        surelyOut = squared * (1.0f + 1.0e-5f);
    } else {
        surelyIn = -1.0f;
        surelyOut = INFINITY;
    }
}

} // namespace

void TDBurnSweep::Reserve(size_t areas)
{
    mAreas.reserve(areas);
    // An area of the usual reach lies over at most 6 x 6 cells.
    for (std::vector<float>* list : {&mEntryX, &mEntryY, &mSurelyIn, &mSurelyOut}) list->reserve(36 * areas);
    mEntryArea.reserve(36 * areas);
    if (areas == 0) return;
    const size_t side = static_cast<size_t>(kMaxSide) + 1;
    mCellStart.reserve(side * side + 1);
    mNext.reserve(side * side);
}

void TDBurnSweep::Burn(const std::vector<std::unique_ptr<TDUnit>>& units)
{
    mGathering = false;
    if (mAreas.empty() || units.empty()) return;
    if (mAreas.size() * units.size() < kFewestPairs || !Layout()) {
        BurnEach(units);
        return;
    }
    Sort();
    // Burning ground deals one damage everywhere; spells may mix others in.
    // The enemies that portals add during the pass meet only the areas that
    // ticked after them, one by one.
    const float damage = mAreas.front().damage;
    const bool uniform = damage > 0.0f && std::all_of(mAreas.begin(), mAreas.end(), [&](const Area& area) {
        return area.damage == damage;
    });
    uint32_t allThere = UINT32_MAX;   // enemies that every area met
    for (const Area& area : mAreas) allThere = std::min(allThere, area.enemies);
    const float cols = static_cast<float>(mCols), rows = static_cast<float>(mRows);
    for (size_t i = 0; i < units.size(); ++i) {
        TDUnit& unit = *units[i];
        // A dying enemy takes no damage; every area has a finite reach here,
        // so an enemy without a finite position is beyond all of them, as it
        // is outside every cell.
        if (unit.IsDying()) continue;
        const float cx = std::floor((unit.x - mMinX) / mCell);
        const float cy = std::floor((unit.y - mMinY) / mCell);
        if (!(cx >= 0.0f && cx < cols && cy >= 0.0f && cy < rows)) continue;
        const size_t cell = static_cast<size_t>(cy) * static_cast<size_t>(mCols) + static_cast<size_t>(cx);
        const uint32_t begin = mCellStart[cell], end = mCellStart[cell + 1];
        if (uniform && i < allThere && unit.TakeRepeatedDamage(damage, CountHolding(begin, end, unit.x, unit.y)))
            continue;
        BurnInOrder(unit, i, begin, end);
    }
}

uint32_t TDBurnSweep::CountHolding(uint32_t begin, uint32_t end, float x, float y) const
{
    // Squared distances first, four at a time, which settle all but the
    // areas whose edge passes within a hair of the point. A comparison of
    // vectors gives -1 where it holds.
    const Floats px = {x, x, x, x}, py = {y, y, y, y};
    Ints surely4 = {0, 0, 0, 0}, maybe4 = {0, 0, 0, 0};
    uint32_t k = begin;
    for (; k + 4 <= end; k += 4) {
        const Floats dx = Load(&mEntryX[k]) - px, dy = Load(&mEntryY[k]) - py;
        const Floats squared = dx * dx + dy * dy;
        surely4 -= squared <= Load(&mSurelyIn[k]);
        maybe4 -= squared <= Load(&mSurelyOut[k]);
    }
    auto near = [&](uint32_t at, float limit) {
        const float dx = mEntryX[at] - x, dy = mEntryY[at] - y;
        return dx * dx + dy * dy <= limit;
    };
    for (; k < end; ++k) {
        surely4[0] += near(k, mSurelyIn[k]);
        maybe4[0] += near(k, mSurelyOut[k]);
    }
    const int32_t surely = surely4[0] + surely4[1] + surely4[2] + surely4[3];
    if (maybe4[0] + maybe4[1] + maybe4[2] + maybe4[3] == surely) return static_cast<uint32_t>(surely);
    // Some edge passes close: counted again one by one, the close ones by the
    // exact test.
    uint32_t holding = 0;
    for (k = begin; k < end; ++k) {
        if (near(k, mSurelyIn[k])) {
            ++holding;
        } else if (near(k, mSurelyOut[k])) {
            const Area& area = mAreas[mEntryArea[k]];
            holding += TDHypot(area.x - x, area.y - y) <= area.reach;
        }
    }
    return holding;
}

void TDBurnSweep::BurnInOrder(TDUnit& unit, size_t index, uint32_t begin, uint32_t end) const
{
    for (uint32_t k = begin; k < end; ++k) {
        const Area& area = mAreas[mEntryArea[k]];
        if (index < area.enemies && TDHypot(area.x - unit.x, area.y - unit.y) <= area.reach) unit.TakeDamage(area.damage);
    }
}

void TDBurnSweep::BurnEach(const std::vector<std::unique_ptr<TDUnit>>& units) const
{
    for (const Area& area : mAreas)
        for (size_t i = 0, count = std::min<size_t>(area.enemies, units.size()); i < count; ++i) {
            TDUnit& unit = *units[i];
            if (TDHypot(area.x - unit.x, area.y - unit.y) <= area.reach) unit.TakeDamage(area.damage);
        }
}

bool TDBurnSweep::Layout()
{
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Area& area : mAreas) {
        const float reach = std::fabs(area.reach) + Slack(area.x, area.y, area.reach);
        const float low = area.x - reach, high = area.x + reach;
        const float top = area.y - reach, bottom = area.y + reach;
        if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(top) || !std::isfinite(bottom)) return false;
        minX = std::min(minX, low);
        maxX = std::max(maxX, high);
        minY = std::min(minY, top);
        maxY = std::max(maxY, bottom);
    }
    mMinX = minX;
    mMinY = minY;
    mCell = std::max({kCell, (maxX - minX) / (kMaxSide - 1), (maxY - minY) / (kMaxSide - 1)});
    // The last cell is the one of the farthest edge, found as an enemy's is:
    // every cell an area touches is then within the layout.
    mCols = static_cast<int>(std::floor((maxX - minX) / mCell)) + 1;
    mRows = static_cast<int>(std::floor((maxY - minY) / mCell)) + 1;
    return true;
}

void TDBurnSweep::Span(float low, float high, float origin, int count, int& first, int& last) const
{
    first = std::clamp(static_cast<int>(std::floor((low - origin) / mCell)), 0, count - 1);
    last = std::clamp(static_cast<int>(std::floor((high - origin) / mCell)), 0, count - 1);
}

void TDBurnSweep::Sort()
{
    const size_t cells = static_cast<size_t>(mCols) * static_cast<size_t>(mRows);
    Refill(mCellStart, cells + 1, 0u);
    // Each area's cells, once to count and once to place it.
    auto forCells = [this](const Area& area, auto&& fn) {
        const float reach = std::fabs(area.reach) + Slack(area.x, area.y, area.reach);
        int x0, x1, y0, y1;
        Span(area.x - reach, area.x + reach, mMinX, mCols, x0, x1);
        Span(area.y - reach, area.y + reach, mMinY, mRows, y0, y1);
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) fn(static_cast<size_t>(cy) * static_cast<size_t>(mCols) + static_cast<size_t>(cx));
    };
    for (const Area& area : mAreas) forCells(area, [this](size_t cell) { ++mCellStart[cell + 1]; });
    for (size_t c = 0; c < cells; ++c) mCellStart[c + 1] += mCellStart[c];
    const size_t entries = mCellStart[cells];
    for (std::vector<float>* list : {&mEntryX, &mEntryY, &mSurelyIn, &mSurelyOut}) Refill(*list, entries, 0.0f);
    Refill(mEntryArea, entries, 0u);
    Refill(mNext, cells, 0u);
    std::copy(mCellStart.begin(), mCellStart.end() - 1, mNext.begin());
    for (size_t a = 0; a < mAreas.size(); ++a) {
        const Area& area = mAreas[a];
        float surelyIn, surelyOut;
        SquaredBounds(area.reach, surelyIn, surelyOut);
        forCells(area, [&](size_t cell) {
            const uint32_t k = mNext[cell]++;
            mEntryX[k] = area.x;
            mEntryY[k] = area.y;
            mSurelyIn[k] = surelyIn;
            mSurelyOut[k] = surelyOut;
            mEntryArea[k] = static_cast<uint32_t>(a);
        });
    }
}
