/*
 * Concrete modifiers built on TDModifier's tick rule, each overriding Apply, with HoldAndTeleport
 * also overriding Update to chain its phases. Enemy abilities act on their owner or on other units
 * near it, found through the map's unit grid. Hit effects act on the unit they are attached to,
 * and field areas act on the units inside their circle or on every tower. Tower abilities act
 * through their tower pointer, which is cleared when that tower is removed. Effects started with
 * this object or one of its members as owner are stopped by the destructors under the same key.
 */
#include "TD/Battle/TDModifiers.h"

#include "Core/Base/Random.h"
#include "TD/Battle/TDBattleEvents.h"
#include "TD/Battle/TDMap.h"
#include "TD/Data/TDProto.h"

#include <algorithm>
#include <cmath>

namespace {

// The other living units closer than the owner row's "r", in the order of
// the field's list (a healer's effects are reported in that order).
template <class Fn>
void ForUnitsNearby(TDMap& map, const TDUnit& owner, Fn&& fn)
{
    const float reach = owner.Proto().r;
    map.unitGrid.ForNear(map.units, owner.x, owner.y, reach, TDUnitGrid::ListOrder, map.nearbyUnits, [&](TDUnit& unit) {
        // Each unit the grid yields is tested again with a strict distance check, so a unit
        // exactly at reach is left out, and the owner is skipped by address; the reach is the
        // owner row's r used whole.
        if (&unit != &owner && unit.Distance(owner.x, owner.y) < reach) fn(unit);
    });
}

// Calls fn(unit) for every unit within the area, in any order: each unit
// takes the area's effect for itself.
template <class Fn>
void ForUnitsInArea(TDModifier& area, Fn&& fn)
{
    TDMap& map = area.map;
    // The grid search uses the same halved radius as InArea, so it gathers the units that the
    // exact test then keeps.
    map.unitGrid.ForNear(map.units, area.areaX, area.areaY, area.areaRadius * 0.5f, TDUnitGrid::AnyOrder,
                         map.nearbyUnits, [&](TDUnit& unit) {
                             if (area.InArea(unit)) fn(unit);
                         });
}

} // namespace

// Duration -1 makes an ability permanent: TDModifier::Update never ends it, so only the interval
// decides how often Apply runs. The abilities below are built the same way.
HasteAreaModifier::HasteAreaModifier(TDMap& map, float interval_) : TDModifier(map, "", 0.0f, -1.0f, nullptr)
{
    ability = true;
    interval = interval_;
}

void HasteAreaModifier::Apply(TDUnit* owner, float)
{
    if (!owner || owner->IsDying()) return;
    ForUnitsNearby(map, *owner, [](TDUnit& unit) {
        // Plain assignment refreshes each neighbour's timer instead of adding to it, so several
        // hasters nearby do not stack.
        unit.speedTarget = 2.0f;
        unit.speedTimer = 5.0f;
    });
}

InvisibleAreaModifier::InvisibleAreaModifier(TDMap& map, float interval_) : TDModifier(map, "", 0.0f, -1.0f, nullptr)
{
    ability = true;
    interval = interval_;
}

void InvisibleAreaModifier::Apply(TDUnit* owner, float)
{
    if (!owner || owner->IsDying()) return;
    ForUnitsNearby(map, *owner, [](TDUnit& unit) {
        unit.invisibleTimer = 2.0f;
        unit.tintTarget = 0.4f;
    });
}

InvisibleModifier::InvisibleModifier(TDMap& map, float interval_) : TDModifier(map, "", 0.0f, -1.0f, nullptr)
{
    ability = true;
    interval = interval_;
    // A starting tick of 100 makes the first Update apply at once: with interval 3, tick becomes
    // 100 plus dt, exceeds 3, Apply runs and tick resets to 0, instead of waiting three seconds.
    tick = 100.0f;
}

void InvisibleModifier::Apply(TDUnit* owner, float)
{
    if (!owner || owner->IsDying()) return;
    owner->invisibleTimer = 2.0f;
    owner->tintTarget = 0.4f;
}

RegenModifier::RegenModifier(TDMap& map, float interval_) : TDModifier(map, "", 0.0f, -1.0f, nullptr)
{
    ability = true;
    interval = interval_;
}

void RegenModifier::Apply(TDUnit* owner, float)
{
    // No regeneration while the owner's slow is non-zero, as the stun and hold effects below set
    // it, while it is dying, or while it is already full.
    if (!owner || owner->slow != 0.0f || owner->IsDying()) return;
    const float maximum = owner->MaxHealth();
    if (owner->health >= maximum) return;
    // Healing goes through TakeDamage as negative damage of a tenth of the maximum; the min after
    // it keeps health from ending above the maximum.
    owner->TakeDamage(-maximum / 10.0f);
    owner->health = std::min(owner->health, maximum);
}

HealerModifier::HealerModifier(TDMap& map, float interval_) : TDModifier(map, "", 0.0f, -1.0f, nullptr)
{
    ability = true;
    interval = interval_;
}

void HealerModifier::Apply(TDUnit* owner, float)
{
    if (!owner || owner->slow != 0.0f || owner->IsDying()) return;
    bool healed = false;
    ForUnitsNearby(map, *owner, [&](TDUnit& unit) {
        const float maximum = unit.MaxHealth();
        // Dying and full neighbours are skipped and get no heal effect. Example: maximum 200 and
        // health 190 give min(190 + 20, 200) = 200.
        if (unit.IsDying() || unit.health >= maximum) return;
        unit.health = std::min(unit.health + maximum / 10.0f, maximum);
        map.Events().StartEffect({.name = "td/mob_heal", .x = unit.x, .y = unit.y, .kind = TDEffectKind::Sprite, .unit = &unit});
        healed = true;
    });
    // The owner plays its special animation only when at least one neighbour was healed on this
    // tick.
    if (healed) {
        owner->state = TDUnit::Special;
        owner->animTime = 0.0f;
    }
}

ShamanModifier::ShamanModifier(TDMap& map, float interval_) : TDModifier(map, "", 0.0f, -1.0f, nullptr)
{
    ability = true;
    interval = interval_;
}

void ShamanModifier::Apply(TDUnit* owner, float)
{
    // A dying summoner stays dead: it neither performs nor opens portals.
    if (!owner || owner->slow != 0.0f || owner->IsDying()) return;
    // The animation starts before the ammo lookup, so the summoner performs even when its ammoid
    // names no row and no portal opens.
    owner->state = TDUnit::Special;
    owner->animTime = 0.0f;
    const TDProto* ammo = map.FindProto(owner->Proto().ammoid);
    if (!ammo) return;
    // The ammo row's cooldown becomes the portal's lifetime and its speed the spawn interval; the
    // portal goes to the field's list and keeps copied values rather than the summoner, so it
    // carries on after the summoner dies.
    map.AddFieldModifier(std::make_unique<ShamanPortal>(map, *owner, ammo->cooldown, ammo->speed));
}

// The summoner's spawn must be set: its y becomes the lane of every spawned unit and its wave
// receives their entries.
ShamanPortal::ShamanPortal(TDMap& map, const TDUnit& summoner, float duration_, float interval_)
    : TDModifier(map, "", 0.0f, duration_, nullptr),
      mPlace(summoner.Place()),
      mLane(summoner.spawn->y),
      mWave(summoner.spawn->wave)
{
    interval = interval_;
    // The looping portal effect is owned by this object, and the destructor stops it by the same
    // key, so it lasts as long as the portal.
    map.Events().StartEffect(
        {.name = summoner.Proto().onFire, .x = mPlace.x, .y = mPlace.y, .kind = TDEffectKind::Field, .looping = true, .owner = this});
}

ShamanPortal::~ShamanPortal()
{
    map.Events().StopEffects(this);
}

void ShamanPortal::Apply(TDUnit*, float)
{
    if (!mWave || mPlace.walk.route.empty()) return;
    const TDPoint* at = map.FindPoint(mPlace.PointId());
    if (!at) return;
    // Each tick appends one entry to the wave and spawns a unit from it at the snapshot's point
    // and route place.
    TDSpawnEntry& entry = mWave->AppendSpawned(0, 1, mLane);
    map.SpawnUnit(entry, *at, mPlace);
}

DotModifier::DotModifier(TDMap& map, float value_, float duration_, float interval_, TDTower* tower_)
    : TDModifier(map, tower_ ? "health" : "", value_, duration_, tower_)
{
    interval = interval_;
}

// Update resets tick to zero instead of subtracting the interval, so a hit needs tick strictly
// above it: with dt 0.5, interval 1 and duration 3, damage lands at elapsed 1.5 and 3.0 and the
// modifier ends at 3.5.
void DotModifier::Apply(TDUnit* unit, float)
{
    if (!unit) return;
    unit->TakeDamage(value);
    map.Events().StartEffect({.name = "td/mob_dot", .x = unit->x, .y = unit->y, .kind = TDEffectKind::Sprite});
}

StunModifier::StunModifier(TDMap& map, float duration_, TDTower* tower_)
    : TDModifier(map, tower_ ? "speed" : "", tower_ ? 0.5f : 0.0f, duration_, tower_)
{
}

void StunModifier::Apply(TDUnit* unit, float)
{
    // The interval stays at -1, so tick exceeds it on every Update and the slow is written again
    // each frame until the duration runs out; stun sets half the type row's speed, hold the whole.
    if (unit) unit->slow = unit->TypeRow().speed * 0.5f;
}

HoldModifier::HoldModifier(TDMap& map, TDTower* tower_) : TDModifier(map, "speed", 0.5f, 3.0f, tower_) {}

void HoldModifier::Apply(TDUnit* unit, float)
{
    if (unit) unit->slow = unit->TypeRow().speed;
}

HoldAndTeleport::HoldAndTeleport(TDMap& map, TDTower* tower_) : TDModifier(map, "", 0.0f, 3.0f, tower_) {}

HoldAndTeleport::~HoldAndTeleport()
{
    map.Events().StopEffects(&mFirstPortal);
    map.Events().StopEffects(&mSecondPortal);
}

void HoldAndTeleport::Update(TDUnit* unit, float dt)
{
    // The base rule ends the hold once elapsed passes 3; catching that here turns it into phase 1,
    // whose next Update runs the teleport because an interval of -1 makes every Update apply.
    TDModifier::Update(unit, dt);
    if (!active && phase == 0) {
        active = true;
        phase = 1;
    }
}

void HoldAndTeleport::Apply(TDUnit* unit, float)
{
    if (!unit) return;
    // With duration 3, the second portal appears once elapsed passes 1 and the first, at the
    // route's start, once it passes 2; the first flag is set even when its point is not found, so
    // it is not looked up again.
    const float remaining = duration - elapsed;
    if (phase == 0 && remaining < 1.0f && !mFirstPortal && !unit->walk.route.empty()) {
        if (const TDPoint* first = map.FindPoint(unit->walk.route.front()))
            map.Events().StartEffect({.name = "portal_1", .x = first->x, .y = first->y, .kind = TDEffectKind::Field,
                                      .looping = true, .owner = &mFirstPortal});
        mFirstPortal = true;
    }
    if (phase == 0 && remaining < 2.0f && !mSecondPortal) {
        map.Events().StartEffect({.name = "portal_1", .x = unit->x, .y = unit->y - 15.0f, .kind = TDEffectKind::Field,
                                  .looping = true, .owner = &mSecondPortal});
        mSecondPortal = true;
    }
    if (phase == 0) {
        unit->slow = unit->TypeRow().speed;
    } else if (phase == 1) {
        map.Events().PlaySound("teleportEnemy");
        // The tower is null once it was removed, and then there is no tower to reset.
        if (tower) {
            tower->state = TDTower::Idle;
            tower->animTime = 0.0f;
            tower->target = nullptr;
        }
        // The second portal, beside the unit, is stopped now; the first, at the route's start,
        // stays until the destructor.
        map.Events().StartEffect({.name = "blow_bub", .x = unit->x, .y = unit->y});
        map.Events().StopEffects(&mSecondPortal);
        // A unit that started dying while held stays dying: the teleport must
        // not bring it back to walking.
        if (!unit->IsDying()) {
            const float x = unit->x, y = unit->y;
            unit->RestartRoute();
            if (!unit->Proto().straight) unit->state = TDUnit::Walking;
            // A flyer is back at its start at once: the grid no longer
            // holds it where it is.
            if (unit->x != x || unit->y != y) map.unitGrid.Clear();
        }
        // Phase 2 does nothing on its ticks: elapsed restarts, the base end check of this same
        // Update sees 0 against 0.5 and leaves it active, and it ends half a second later.
        phase = 2;
        elapsed = 0.0f;
        duration = 0.5f;
    }
}

FireSplashModifier::FireSplashModifier(TDMap& map, float value_, float duration_, TDTower* tower_)
    : TDModifier(map, "", value_, duration_, tower_)
{
    interval = 1.0f;
}

void FireSplashModifier::Apply(TDUnit*, float)
{
    // Within the field's pass the area joins the pass's sweep; on its own it
    // burns at once.
    TDBurnSweep& burns = map.burns;
    // Only the call that opened the gathering burns it; inside a running gathering the area just
    // adds its circle.
    const bool alone = !burns.Gathering();
    if (alone) burns.Gather();
    burns.Add(areaX, areaY, areaRadius * 0.5f, value, map.units.size());
    if (alone) burns.Burn(map.units);
}

AreaDamageModifier::AreaDamageModifier(TDMap& map, TDTower* tower_) : TDModifier(map, "", 0.0f, 1.5f, tower_)
{
    // No Apply override: its ticks do nothing, and the modifier lasts 1.5 seconds carrying phase
    // 101.
    phase = 101;
}

DotModifierArea::DotModifierArea(TDMap& map, float value_, float duration_) : TDModifier(map, "", value_, duration_, nullptr) {}

void DotModifierArea::Apply(TDUnit*, float)
{
    // The default interval of -1 makes this run on every Update, giving each unit inside a new
    // DotModifier with the area's value, its full duration and a one-second interval on every
    // frame.
    ForUnitsInArea(*this, [this](TDUnit& unit) {
        unit.Accept(std::make_unique<DotModifier>(map, value, duration, 1.0f, nullptr));
    });
}

MapImpassableArea::MapImpassableArea(TDMap& map, float duration_) : TDModifier(map, "", 0.0f, duration_, nullptr) {}

void MapImpassableArea::Apply(TDUnit*, float)
{
    // Runs on every Update like the area dot, setting each unit inside to a slow equal to its type
    // row's speed for the area's lifetime.
    ForUnitsInArea(*this, [](TDUnit& unit) { unit.slow = unit.TypeRow().speed; });
}

TowersBoost::TowersBoost(TDMap& map, float value_, float duration_) : TDModifier(map, "", value_, duration_, nullptr) {}

TowersBoost::~TowersBoost()
{
    map.Events().StopEffects(this);
    // Stopping the effects owned by this object ends the hammers, and clearing the flags lets a
    // later boost start them again.
    for (const auto& boosted : map.towers) boosted->hammerBoosted = false;
}

void TowersBoost::Apply(TDUnit*, float)
{
    for (const auto& boosted : map.towers) {
        const TDProto& row = boosted->TierRow();
        // Each Apply adds the tier row times value to the bonus, e.g. strength 40 and value 0.25
        // add 10; with the interval at -1 that is every Update.
        boosted->bonus.strength += row.strength * value;
        boosted->bonus.r += row.r * value;
        // The flag keeps one hammer per tower; a tower built during the boost gets its hammer on
        // the next Apply.
        if (!boosted->hammerBoosted) {
            boosted->hammerBoosted = true;
            map.Events().StartEffect({.name = "hammer", .x = boosted->x, .y = boosted->y - 50.0f, .kind = TDEffectKind::Field,
                                      .looping = true, .owner = this, .rate = effectRate});
        }
    }
}

GoldIncomerModifier::GoldIncomerModifier(TDMap& map, TDTower* tower_, float interval_)
    : TDModifier(map, "", 0.0f, -1.0f, tower_)
{
    interval = interval_;
}

void GoldIncomerModifier::Apply(TDUnit*, float)
{
    if (tower) tower->ProduceGold();
}

MagicTowerBoost::MagicTowerBoost(TDMap& map, TDTower* tower_) : TDModifier(map, "", 0.0f, -1.0f, tower_) {}

void MagicTowerBoost::Apply(TDUnit*, float)
{
    if (!tower) return;
    const TDProto& own = tower->TierRow();
    // The booster's speed column is read as a percentage: speed 20 gives 0.2, so a neighbour with
    // strength 50 gains 10.
    const float factor = own.speed / 100.0f;
    // The reach is half the row's r scaled by the spot's radius multiplier, the same rule
    // ShowInvisible uses.
    const float radius = own.r * 0.5f * tower->Spot().RadiusMult();
    for (const auto& other : map.towers) {
        // The booster itself and any tower whose row is a boost tower are skipped, so boosters
        // never raise each other.
        if (other.get() == tower || other->TierRow().boostTower) continue;
        if (other->Distance(tower->x, tower->y) > radius) continue;
        const TDProto& row = other->TierRow();
        other->bonus.strength += row.strength * factor;
        other->bonus.r += row.r * factor;
        other->magicBoosted = true;
    }
}

ShowInvisible::ShowInvisible(TDMap& map, TDTower* tower_) : TDModifier(map, "", 0.0f, -1.0f, tower_) {}

void ShowInvisible::Apply(TDUnit*, float)
{
    if (!tower) return;
    const float reach = tower->TierRow().r * 0.5f * tower->Spot().RadiusMult();
    auto reveal = [&](TDUnit& unit) {
        if (unit.Distance(tower->x, tower->y) < reach) {
            unit.invisibleTimer = 0.0f;
            unit.tintTarget = 1.0f;
        }
    };
    map.unitGrid.ForNear(map.units, tower->x, tower->y, reach, TDUnitGrid::AnyOrder, map.nearbyUnits, reveal);
}
