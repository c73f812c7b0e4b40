/*
 * Keeps a cast spell's area alive on the map. Each update ages the spell and ends it once its age
 * reaches the row's speed value, or at once if the row is missing. While it lasts, it damages
 * every unit inside the row's radius and stuns it for stun rows, each unit at most once. Forget
 * removes every entry of a unit from the hit list.
 */
#include "TD/Battle/TDSpell.h"

#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDModifiers.h"
#include "TD/Data/TDProto.h"

#include <algorithm>

TDSpell::TDSpell(TDMap& map_, int protoId_, float x_, float y_) : TDBullet(map_), protoId(protoId_)
{
    x = x_;
    y = y_;
}

void TDSpell::Update(float dt)
{
    const TDProto* row = map.FindProto(protoId);
    elapsed += dt;
    alive = row && elapsed < row->speed;
    if (!alive) return;
    TDModifier area(map, "", 0.0f, -1.0f, nullptr);
    area.SetArea(x, y, row->r);
    for (size_t i = 0; i < map.units.size(); ++i) {
        TDUnit& unit = *map.units[i];
        if (!area.InArea(unit) || std::find(hitUnits.begin(), hitUnits.end(), &unit) != hitUnits.end()) continue;
        unit.health -= row->strength;
        if (row->stun) unit.Attach(std::make_unique<StunModifier>(map, row->speed, nullptr));
        hitUnits.push_back(&unit);
    }
}

void TDSpell::Forget(const TDUnit* unit)
{
    hitUnits.erase(std::remove(hitUnits.begin(), hitUnits.end(), unit), hitUnits.end());
}
