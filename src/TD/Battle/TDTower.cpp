/*
 * Runs one tower on the battlefield. Each update fades the tower in, checks for nearby enemies
 * that block or slow it, and picks a target. It then turns the tower toward the target in
 * 11.25-degree sectors and steps a state machine through aiming, firing and reloading. Values come
 * from the row chosen by tier, plus the per-frame bonus and the build spot's multipliers. Firing
 * adds a bullet to the map; a teleporting beam row instead holds its target with a hit applied
 * directly. Gold and support rows act through modifiers rebuilt by SetupModifiers.
 */
#include "TD/Battle/TDTower.h"

#include "Core/Base/Random.h"
#include "Core/Base/StringConvert.h"
#include "TD/Battle/TDBattleEvents.h"
#include "TD/Battle/TDHypot.h"
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDModifiers.h"
#include "TD/Battle/TDSpriteSet.h"
#include "TD/Data/TDProto.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstdio>

namespace {

// Width of one of 32 facing sectors; turning and firing compare angles by sector, not exactly.
constexpr float kSector = 11.25f;

int Sector(float angle)
{
    // Rounds to the nearest sector for non-negative angles: 20 degrees gives 20 / 11.25 + 0.5 =
    // 2.28, so sector 2.
    return static_cast<int>(angle / kSector + 0.5f);
}

std::string ShotSound(int id)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "tower%dshot", id);
    return buffer;
}

} // namespace

TDTower::TDTower(TDMap& map_, int spotIndex_, float x_, float y_) : map(map_), spotIndex(spotIndex_), x(x_), y(y_)
{
    // Every list of candidates has room for the level's crowd from the start.
    ReserveCandidates(map.crowdRoom);
}

void TDTower::ReserveCandidates(size_t enemies)
{
    // All three lists are reserved together, because CollectCandidates fills two of them and Pick
    // copies into the third.
    for (std::vector<TDUnit*>* list : {&mCandidates, &mApproaching, &mPool}) list->reserve(enemies);
}

TDTower::~TDTower() = default;

void TDTower::SetType(const TDProto& baseRow)
{
    base = &baseRow;
    tier = 0;
    // A new type starts at tier 0 with no bonus, and its modifiers are rebuilt from the new row.
    bonus = {};
    SetupModifiers();
}

int TDTower::DirectionIndex() const
{
    // Directions run opposite to the angle: 0 degrees gives 31 and 11.25 gives 30. 360 gives -1,
    // which the checks below turn into 31. A slightly negative angle gives 32, which wraps to 0.
    int d = 31 - static_cast<int>(std::floor(angle / 11.25f));
    if (d > 31) d -= 32;
    if (d < 0) d = 31;
    return d;
}

const TDProto& TDTower::TierRow() const
{
    // Tier 0, or a base row without children, uses the base row; a tier with no matching child
    // falls back to the last child.
    if (tier == 0 || base->children.empty()) return *base;
    if (const TDProto* row = FindLevelRow(*base, tier)) return *row;
    return *base->children.back();
}

const TDProto* TDTower::TierRow(int t) const
{
    return FindLevelRow(*base, t);
}

const TDSpot& TDTower::Spot() const
{
    return map.level.spots[static_cast<size_t>(spotIndex)];
}

float TDTower::Range() const
{
    const float m = Spot().RadiusMult();
    // A spot multiplier of 0 counts as 1, and the row's r is halved: r 200, bonus 20 and no
    // multiplier give range 110.
    return (TierRow().r + bonus.r) * (m == 0.0f ? 1.0f : m) * 0.5f;
}

float TDTower::Damage() const
{
    // The spot's damage multiplier scales base plus bonus directly, so a multiplier of 0 makes
    // every hit 0.
    return (bonus.strength + TierRow().strength) * Spot().DamageMult();
}

float TDTower::ReloadTime() const
{
    const float reload = TierRow().cooldown - bonus.cooldown;
    // Bonus cooldown shortens the reload, and a debuff lengthens the result by half: cooldown 2,
    // bonus 0.5 and debuffed give 2.25 seconds.
    return debuffed ? reload * 1.5f : reload;
}

float TDTower::Distance(float px, float py) const
{
    return TDHypot(px - x, py - y);
}

int TDTower::FrameCount(const char* animation) const
{
    const TDProto& row = TierRow();
    return row.sprite ? row.sprite->FrameCount(animation) : 0;
}

void TDTower::AddUpdateBonus()
{
    if (tierUpdateCount <= 0) return;
    // Adds onto the current bonus, so each call adds again until the bonus is rebuilt. Two updates
    // at tierK 0.1 on a base r of 200 add 40 to r.
    bonus.r += tierUpdateCount * base->tierK * base->r;
    bonus.strength += tierUpdateCount * base->tierK * base->strength;
}

void TDTower::SetupModifiers()
{
    // Modifiers come only from the current tier row, so after a tier change this must run again to
    // drop modifiers of the old row.
    modifiers.clear();
    const TDProto& row = TierRow();
    if (row.goldIncome > 0) modifiers.push_back(std::make_unique<GoldIncomerModifier>(map, this, row.cooldown));
    if (row.boostTower) modifiers.push_back(std::make_unique<MagicTowerBoost>(map, this));
    if (row.showInvisible) modifiers.push_back(std::make_unique<ShowInvisible>(map, this));
    map.ReorderTowers();
}

// True as soon as one listed enemy is within its own reach of the tower and its slow does not
// equal its row speed; an empty list gives false.
bool TDTower::NearAbility(const std::vector<TDTowerHindrance>& hindrances) const
{
    // An enemy brought to a stop (slowed by all its speed) hinders no tower.
    for (const TDTowerHindrance& hindrance : hindrances)
        if (hindrance.unit->slow != hindrance.speed && hindrance.unit->Distance(x, y) <= hindrance.reach) return true;
    return false;
}

void TDTower::Update(float dt)
{
    if (alphaSpeed != 0.0f) {
        // Fades with the map's frame time instead of dt, and stops, clamped, once alpha leaves the
        // 0 to 1 range.
        alpha += alphaSpeed * map.frameTime;
        if (alpha >= 1.0f || alpha <= 0.0f) {
            alpha = std::clamp(alpha, 0.0f, 1.0f);
            alphaSpeed = 0.0f;
        }
    }

    // A hammer boost makes the tower ignore blockers. A disabled tower returns here, so its
    // timers, turning, animation and modifiers all pause.
    disabled = !hammerBoosted && NearAbility(map.towerBlockers);
    if (disabled) return;
    // Only reload is affected: ReloadTime reads this flag.
    debuffed = NearAbility(map.towerDebuffers);

    waitTimer = std::max(0.0f, waitTimer - dt);
    reloadTimer = std::max(0.0f, reloadTimer - dt);

    // May also change target and move the state to Aiming or Turning.
    const bool inRange = UpdateTargeting();

    if (target && state != AfterTeleport && state != HoldingLob) {
        float wanted = std::atan2(target->y - y, target->x - x) * 180.0f / 3.1415927f;
        if (wanted < 0.0f) wanted += 360.0f;
        if (wanted >= 360.0f) wanted -= 360.0f;
        // The aim moves only when the target crosses into another sector, so drift within one
        // sector does not restart the turn.
        if (std::floor(wanted / kSector) != std::floor(targetAngle / kSector)) targetAngle = wanted;
    }
    // Turning happens in any state, including the random turn made when no enemy is near.
    if (Sector(angle) != Sector(targetAngle)) Turn(dt);
    // Firing starts only when the tower is aligned, the target is in range and not merely
    // approaching, and the reload is over; the angle then snaps exactly to the aim.
    if (Sector(angle) == Sector(targetAngle) && inRange && state == Aiming) {
        angle = targetAngle;
        if (reloadTimer <= 0.0f) {
            state = Firing;
            animTime = 0.0f;
        }
    }

    const TDProto& row = TierRow();
    const float fps = row.fps;
    switch (state) {
    case Idle:
        if (!row.rotating) {
            animTime += dt;
            // Loops the idle animation; a missing frame rate keeps it at time 0.
            if (fps <= 0.0f || animTime > FrameCount("idle") / fps) animTime = 0.0f;
        }
        break;
    case Turning:
        if (Sector(angle) == Sector(targetAngle)) {
            state = Waiting;
            // After a random turn, the tower rests 3 seconds before it may turn again.
            waitTimer = 3.0f;
        }
        break;
    case Firing:
        animTime += dt;
        if (row.rotating) {
            // A missing frame rate makes the firing animation take no time.
            if (fps <= 0.0f || animTime > 4.0f / fps) {
                state = Idle;
                animTime = 0.0f;
                Fire();
                // The reload starts after the shot, so the firing animation's length adds to the
                // time between shots.
                reloadTimer = ReloadTime();
            }
        } else {
            const int frames = FrameCount("blast");
            if (fps <= 0.0f || animTime > frames / fps) {
                Fire();
                reloadTimer = ReloadTime();
                // A row with ammo 2003 drops its target and holds the last blast frame: 6 frames
                // at 12 fps hold animTime at 0.5.
                if (row.ammoid == 2003) {
                    state = HoldingLob;
                    target = nullptr;
                    animTime = fps > 0.0f ? frames / fps : 0.0f;
                } else {
                    animTime = 0.0f;
                    // Only a hold that took waits for its teleport to free the tower.
                    state = row.teleportEnemy && beam ? AfterTeleport : Idle;
                }
            }
        }
        break;
    case Aiming:
        if (!row.rotating) {
            animTime += dt;
            if (animTime > FrameCount("idle") * fps) animTime = 0.0f;
        }
        break;
    case AfterTeleport:
        animTime += dt;
        // The beam flag clears 0.2 seconds into the hold; nothing in this switch leaves
        // AfterTeleport.
        if (animTime > 0.2f) beam = false;
        break;
    case Waiting:
        if (waitTimer <= 0.0f) state = Idle;
        break;
    default:
        break;
    }

    // A turn step can carry the angle just past 0 or 360, and this wraps it back.
    if (angle < 0.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;

    // Inactive modifiers are skipped, then erased in one pass after all have run, keeping the
    // order of the rest.
    for (size_t i = 0; i < modifiers.size(); ++i)
        if (modifiers[i]->active) modifiers[i]->Update(nullptr, dt);
    modifiers.erase(std::remove_if(modifiers.begin(), modifiers.end(), [](const auto& m) { return !m->active; }),
                    modifiers.end());
}

void TDTower::Turn(float dt)
{
    float difference = targetAngle - angle;
    while (difference > 180.0f) difference -= 360.0f;
    while (difference < -180.0f) difference += 360.0f;
    // An exact half turn is decided by the raw angles: from 90 to 270 the tower turns positive,
    // from 270 to 90 negative.
    if (difference == 180.0f || difference == -180.0f) difference = angle <= targetAngle ? 180.0f : -180.0f;
    // Turns at 360 degrees per second, so a dt of 0.1 moves 36 degrees.
    const float step = 360.0f * dt;
    const float turned = difference > 0.0f ? angle + step : angle - step;
    const bool wraps = turned < 0.0f || turned > 360.0f;
    // Snaps to the aim when the step would pass it; from 0 toward 20, a 36-degree step lands at
    // 20. A step that leaves 0 to 360 is kept as it is and wrapped by Update.
    if (!wraps && ((difference > 0.0f && turned > targetAngle && angle <= targetAngle) ||
                   (difference < 0.0f && turned < targetAngle && angle >= targetAngle)))
        angle = targetAngle;
    else
        angle = turned;
}

bool TDTower::CanAim(const TDUnit& unit, float reachSquared, bool hitsAir) const
{
    const float dx = unit.x - x, dy = unit.y - y;
    // Strict comparison: an enemy exactly at the reach is out.
    if (dx * dx + dy * dy >= reachSquared) return false;
    if (unit.invisibleTimer > 0.0f || unit.IsDying() || !unit.active) return false;
    // Air units need a row that hits air; ground units pass any row.
    return hitsAir || !unit.TypeRow().air;
}

void TDTower::CollectCandidates(float reach, std::vector<TDUnit*>& out)
{
    out.clear();
    // Room for the whole field and half again, for every list of the tower
    // at once: the crowd around a tower grows and shrinks all battle long,
    // and a list that grows with it would ask the heap again and again.
    if (out.capacity() < map.units.size())
        for (std::vector<TDUnit*>* list : {&mCandidates, &mApproaching, &mPool})
            list->reserve(map.units.size() + map.units.size() / 2);
    // A zero, negative or NaN reach leaves the list empty after clearing.
    if (!(reach > 0.0f)) return;
    const float reachSquared = reach * reach;
    const bool hitsAir = TierRow().air;
    map.unitGrid.ForNear(map.units, x, y, reach, TDUnitGrid::ListOrder, map.nearbyUnits, [&](TDUnit& unit) {
        if (CanAim(unit, reachSquared, hitsAir)) out.push_back(&unit);
    });
}

bool TDTower::UpdateTargeting()
{
    // A row with strength -1 never targets, so such a tower never aims or fires.
    if (TierRow().strength == -1.0f) {
        target = nullptr;
        return false;
    }
    // A target still in range stays the target unless the player's chosen
    // enemy has come into range: the choice among all candidates would pick
    // it again, so they need not be gathered. The field's list holds every
    // enemy a tower aims at until it is released.
    const float range = Range();
    const float rangeSquared = range * range;
    const bool hitsAir = TierRow().air;
    TDUnit* focused = map.focusedEnemy;
    if (target && range > 0.0f && CanAim(*target, rangeSquared, hitsAir) &&
        (!focused || focused == target || !CanAim(*focused, rangeSquared, hitsAir))) {
        if (state == Idle) state = Aiming;
        return true;
    }
    CollectCandidates(range, mCandidates);
    if (!mCandidates.empty()) {
        // Picks by focus, then the current target, then air, lowest health and distance.
        target = Pick(mCandidates, true);
        if (state == Idle) state = Aiming;
        return true;
    }
    // Enemies up to 100 units beyond range make the tower aim at the nearest one, but false is
    // returned, so it turns without firing.
    CollectCandidates(range + kApproach, mApproaching);
    if (!mApproaching.empty()) {
        target = Pick(mApproaching, false);
        state = Aiming;
        return false;
    }
    // With no enemy near, the target is dropped, and an idle tower starts a turn to a random
    // angle.
    if (target) ClearTarget();
    if (state == Idle) {
        state = Turning;
        targetAngle = Random() * 360.0f;
    }
    return false;
}

TDUnit* TDTower::Pick(const std::vector<TDUnit*>& candidates, bool primary)
{
    auto contains = [&](const TDUnit* unit) { return std::find(candidates.begin(), candidates.end(), unit) != candidates.end(); };
    TDUnit* current = contains(target) ? target : nullptr;
    // The player's focused enemy wins only among in-range candidates; otherwise a current target
    // that is still a candidate is kept.
    if (primary && map.focusedEnemy && contains(map.focusedEnemy)) return map.focusedEnemy;
    if (current) return current;

    auto squared = [&](const TDUnit* unit) { return (unit->x - x) * (unit->x - x) + (unit->y - y) * (unit->y - y); };
    if (!primary) {
        // Callers pass only non-empty lists; the nearest enemy wins, and the first in the list
        // wins a tie.
        TDUnit* nearest = candidates.front();
        for (TDUnit* unit : candidates)
            if (squared(unit) < squared(nearest)) nearest = unit;
        return nearest;
    }
    std::vector<TDUnit*>& pool = mPool;
    pool.clear();
    // Air enemies take precedence; if there are none, all candidates compete.
    for (TDUnit* unit : candidates)
        if (unit->TypeRow().air) pool.push_back(unit);
    if (pool.empty()) pool.assign(candidates.begin(), candidates.end());
    float lowest = pool.front()->health;
    for (TDUnit* unit : pool) lowest = std::min(lowest, unit->health);
    TDUnit* best = nullptr;
    float bestDistance = 1e9f;
    // Among the lowest-health enemies, the nearest wins: healths 30, 30 and 50 at distances 80, 40
    // and 10 pick the enemy at 40.
    for (TDUnit* unit : pool)
        if (unit->health == lowest && squared(unit) < bestDistance) {
            best = unit;
            bestDistance = squared(unit);
        }
    // best stays null only when every lowest-health enemy is at a squared distance of 1e9 or more.
    return best ? best : pool.front();
}

void TDTower::ClearTarget()
{
    target = nullptr;
    state = Idle;
    beam = false;
}

void TDTower::Fire()
{
    // A target dropped while the animation played fires nothing.
    if (!target) return;
    const TDProto& row = TierRow();
    map.Events().PlaySound(ShotSound(row.id));
    map.Events().OnShot(*this, *target);
    // A row with speed -1 that teleports fires no bullet; it holds the target once, and only while
    // no beam is up and the target is not already held.
    if (row.speed == -1.0f && row.teleportEnemy) {
        if (!beam && target->state != TDUnit::Held) {
            const auto walkState = target->state;
            const float walkAnimTime = target->animTime;
            // Held before the hit, so that a killing hit leaves it dying.
            target->state = TDUnit::Held;
            target->animTime = 0.0f;
            // The hit goes through a temporary bullet and is applied at once, with no flight.
            TDBullet hit(map, this, target);
            hit.ApplyHit(*target, true);
            if (!HoldsByTeleport(*target)) {
                // An immune unit, or one that refused the modifier: nothing
                // will ever release it, so it is not held, and the tower
                // (its beam never shown) goes back to idle after the shot.
                if (target->state == TDUnit::Held) {
                    target->state = walkState;
                    target->animTime = walkAnimTime;
                }
                return;
            }
            // The raised beam flag stops a second hold until AfterTeleport clears it; the looping
            // effect is tied to this tower and the target.
            beam = true;
            map.Events().StartEffect({.name = "t_line", .x = x, .y = y, .kind = TDEffectKind::Beam, .looping = true,
                                      .owner = this, .unit = target});
        }
        return;
    }
    // Any other row adds a bullet to the map, aimed at the target.
    map.AddBullet(std::make_unique<TDBullet>(map, this, target));
}

bool TDTower::HoldsByTeleport(const TDUnit& unit) const
{
    return std::any_of(unit.modifiers.begin(), unit.modifiers.end(), [this](const auto& m) {
        // Only an active hold made by this tower counts; holds by other towers are ignored.
        return m->active && m->tower == this && dynamic_cast<const HoldAndTeleport*>(m.get());
    });
}

void TDTower::ProduceGold()
{
    const TDProto& row = TierRow();
    if (row.goldIncome <= 0) return;
    map.Events().PlaySound(ShotSound(row.id));
    // Gold is the upgraded row's income times the spot's income multiplier, truncated: 50 and 1.25
    // give 62.
    const int gold = static_cast<int>(map.UpgradedRow(row).goldIncome * Spot().IncomeMult());
    map.AddLabel(x, y, 4).text = u"+" + base::ConvertToWide(std::to_string(gold));
    map.AddGold(gold, "income");
    // Entering Firing runs the firing path in the next update.
    state = Firing;
}
