#include "TD/Battle/TDModifier.h"

#include "TD/Battle/TDUnit.h"

#include <cmath>

TDModifier::TDModifier(TDMap& map_, std::string name_, float value_, float duration_, TDTower* tower_)
    : duration(duration_), value(value_), tower(tower_), map(map_), name(std::move(name_))
{
}

void TDModifier::Update(TDUnit* target, float dt)
{
    if (!active) return;
    tick += dt;
    elapsed += dt;
    if (tick > interval) {
        tick = 0.0f;
        Apply(target, dt);
    }
    if (duration != -1.0f && elapsed > duration) active = false;
}

void TDModifier::OnTowerRemoved(TDTower* removed)
{
    // Only the teleport hold acts on the tower it came from; every other
    // modifier merely forgets it so that nothing points at a sold tower.
    if (tower == removed) tower = nullptr;
}

bool TDModifier::InArea(const TDUnit& unit) const
{
    return unit.Distance(areaX, areaY) <= areaRadius * 0.5f;
}
