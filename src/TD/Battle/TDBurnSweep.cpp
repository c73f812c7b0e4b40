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
    for (std::vector<float>* list : {&mEntryX, &mEntryY, &mSurelyIn, &mSurelyOut}) list->reserve(areas);
    for (std::vector<uint32_t>* list : {&mEntryArea, &mAreaCell, &mHits}) list->reserve(areas);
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
    // ticked after them.
    const float damage = mAreas.front().damage;
    const bool uniform =
        std::all_of(mAreas.begin(), mAreas.end(), [&](const Area& area) { return area.damage == damage; });
    uint32_t allThere = UINT32_MAX;   // enemies that every area met
    for (const Area& area : mAreas) allThere = std::min(allThere, area.enemies);
    for (size_t i = 0; i < units.size(); ++i) {
        TDUnit& unit = *units[i];
        // A dying enemy takes no damage; one without a finite position is
        // beyond every area, as it is outside every cell.
        int x0, x1, y0, y1;
        if (unit.IsDying() || !Span(unit.x, mMinX, mCols, x0, x1) || !Span(unit.y, mMinY, mRows, y0, y1)) continue;
        // The cells of a row are neighbours in the entries.
        auto forRows = [&](auto&& fn) {
            for (int cy = y0; cy <= y1; ++cy) {
                const size_t row = static_cast<size_t>(cy) * static_cast<size_t>(mCols);
                fn(mCellStart[row + static_cast<size_t>(x0)], mCellStart[row + static_cast<size_t>(x1) + 1]);
            }
        };
        if (uniform) {
            uint32_t times = 0;
            if (i < allThere)
                forRows([&](uint32_t begin, uint32_t end) { times += CountHolding(begin, end, unit.x, unit.y); });
            else
                forRows([&](uint32_t begin, uint32_t end) {
                    ForHolding(begin, end, unit.x, unit.y, i, [&](uint32_t) { ++times; });
                });
            if (unit.TakeRepeatedDamage(damage, times)) continue;
            for (uint32_t t = 0; t < times; ++t) unit.TakeDamage(damage);
            continue;
        }
        mHits.clear();
        forRows([&](uint32_t begin, uint32_t end) {
            ForHolding(begin, end, unit.x, unit.y, i, [&](uint32_t area) { mHits.push_back(area); });
        });
        std::sort(mHits.begin(), mHits.end());
        for (uint32_t area : mHits) unit.TakeDamage(mAreas[area].damage);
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
    ForHolding(begin, end, x, y, 0, [&](uint32_t) { ++holding; });
    return holding;
}

template <class Fn>
void TDBurnSweep::ForHolding(uint32_t begin, uint32_t end, float x, float y, size_t index, Fn&& fn) const
{
    for (uint32_t k = begin; k < end; ++k) {
        const Area& area = mAreas[mEntryArea[k]];
        if (index >= area.enemies) continue;
        const float dx = mEntryX[k] - x, dy = mEntryY[k] - y;
        const float squared = dx * dx + dy * dy;
        if (squared <= mSurelyIn[k] || (squared <= mSurelyOut[k] && TDHypot(area.x - x, area.y - y) <= area.reach))
            fn(mEntryArea[k]);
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
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY, widest = 0.0f;
    for (const Area& area : mAreas) {
        const float reach = std::fabs(area.reach) + Slack(area.x, area.y, area.reach);
        if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(reach)) return false;
        minX = std::min(minX, area.x);
        maxX = std::max(maxX, area.x);
        minY = std::min(minY, area.y);
        maxY = std::max(maxY, area.y);
        widest = std::max(widest, reach);
    }
    const float width = maxX - minX, height = maxY - minY;
    if (!std::isfinite(width) || !std::isfinite(height)) return false;
    mMinX = minX;
    mMinY = minY;
    mReach = widest;
    mCell = std::max({kCell, widest / 2.0f, width / (kMaxSide - 1), height / (kMaxSide - 1)});
    mCols = static_cast<int>(std::floor(width / mCell)) + 1;
    mRows = static_cast<int>(std::floor(height / mCell)) + 1;
    return true;
}

bool TDBurnSweep::Span(float at, float origin, int count, int& first, int& last) const
{
    const float low = std::floor((at - mReach - origin) / mCell);
    const float high = std::floor((at + mReach - origin) / mCell);
    if (!(high >= 0.0f && low < static_cast<float>(count))) return false;
    first = static_cast<int>(std::max(low, 0.0f));
    last = static_cast<int>(std::min(high, static_cast<float>(count - 1)));
    return true;
}

void TDBurnSweep::Sort()
{
    const size_t cells = static_cast<size_t>(mCols) * static_cast<size_t>(mRows);
    Refill(mCellStart, cells + 1, 0u);
    // Every centre lies within the layout: its cell needs no clamping.
    mAreaCell.clear();
    for (const Area& area : mAreas) {
        const size_t cx = static_cast<size_t>(std::floor((area.x - mMinX) / mCell));
        const size_t cy = static_cast<size_t>(std::floor((area.y - mMinY) / mCell));
        const uint32_t cell = static_cast<uint32_t>(cy * static_cast<size_t>(mCols) + cx);
        mAreaCell.push_back(cell);
        ++mCellStart[cell + 1];
    }
    for (size_t c = 0; c < cells; ++c) mCellStart[c + 1] += mCellStart[c];
    const size_t entries = mAreas.size();
    for (std::vector<float>* list : {&mEntryX, &mEntryY, &mSurelyIn, &mSurelyOut}) Refill(*list, entries, 0.0f);
    Refill(mEntryArea, entries, 0u);
    Refill(mNext, cells, 0u);
    std::copy(mCellStart.begin(), mCellStart.end() - 1, mNext.begin());
    for (size_t a = 0; a < entries; ++a) {
        const Area& area = mAreas[a];
        const uint32_t k = mNext[mAreaCell[a]]++;
        mEntryX[k] = area.x;
        mEntryY[k] = area.y;
        SquaredBounds(area.reach, mSurelyIn[k], mSurelyOut[k]);
        mEntryArea[k] = static_cast<uint32_t>(a);
    }
}
