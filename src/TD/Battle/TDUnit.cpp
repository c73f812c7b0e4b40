/*
 * Runs one enemy. It is built from a spawn entry at a level row, then walks its route link by link
 * along lanes, or flies straight for straight rows. It takes damage and modifiers from towers,
 * then dies, fades and is finished. Update fixes the order: timers and fades first, then the death
 * check, the animation state, removal of inactive modifiers, and Move. Die pays the kill reward
 * and may release carried units or explode. Finish, after the fade, lets a nearby raiser spawn a
 * new unit at its place.
 */
#include "TD/Battle/TDUnit.h"

#include "Core/Base/Random.h"
#include "Core/Base/StringConvert.h"
#include "TD/Battle/TDBattleEvents.h"
#include "TD/Battle/TDHypot.h"
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDNumber.h"
#include "TD/Battle/TDSpriteSet.h"
#include "TD/Data/TDProto.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

const TDProto& LevelRow(const TDProto& base, int level)
{
    // Level 0, or a base row without children, uses the base row; a level with no matching child
    // falls back to the last child.
    if (level == 0 || base.children.empty()) return base;
    if (const TDProto* row = FindLevelRow(base, level)) return *row;
    return *base.children.back();
}

float MoveToward(float value, float target, float step)
{
    // Steps toward the target by at most step, never past it.
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

std::string Formatted(const char* format, int id)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, id);
    return buffer;
}

} // namespace

TDUnit::TDUnit(TDMap& map_, TDSpawnEntry& spawn_, const TDProto& base, const TDPoint& start, int serial_)
    : map(map_), spawn(&spawn_), serial(serial_), mBase(&base), mRow(nullptr)
{
    // Spawn levels count from 1 and row levels from 0.
    level = spawn_.level - 1;
    mRow = &LevelRow(base, level);
    health = MaxHealth();
    x = prevX = start.x;
    y = prevY = start.y;
    const float fps = Fps();
    // A random start within one walk cycle keeps a wave out of step; with no frame rate the start
    // is 0.
    animTime = Random() * (fps > 0.0f ? FrameCount("walk") / fps : 0.0f);
    if (mRow->sprite) {
        const TDVec2 extent = mRow->sprite->Extent();
        spriteW = extent.x;
        spriteH = extent.y;
    }
    spawn_.spawned = true;
    // The hit sound takes the spawn entry's id, while the death and special sounds take the row
    // id.
    mHitSound = Formatted("enemy%dhit", spawn_.id);
    // Room for its abilities and the status effects of many towers at once
    // (one of each tower), so that hits in the middle of a battle seldom
    // grow the list.
    modifiers.reserve(16);
}

TDUnit::~TDUnit() = default;

float TDUnit::MaxHealth() const
{
    // Mode 0 takes 10% off the row's health and mode 2 adds 10%: a row health of 100 gives 90, 100
    // or 110.
    const float difficulty = map.mode == 0 ? -0.1f : map.mode == 2 ? 0.1f : 0.0f;
    return (1.0f + difficulty) * mRow->health;
}

int TDUnit::FrameCount(const char* animation) const
{
    return mRow->sprite ? mRow->sprite->FrameCount(animation) : 0;
}

float TDUnit::Fps() const
{
    return mRow->fps;
}

int TDUnit::LaneOffset() const
{
    return spawn->LaneOffset();
}

void TDUnit::SetRoute(std::span<const int> route_)
{
    walk.route = route_;
    walk.routeIndex = 0;
    walk.progress = 0.0f;
    walk.segmentTime = 0.0f;
    mLaneRouteIndex = -1;
    // A route of fewer than two points sets no link length and no upper flag; Move then leaks the
    // unit.
    if (walk.route.size() < 2) return;
    walk.linkLength = map.LinkLength(walk.route[0], walk.route[1]);
    EnterAt(walk.route[0]);
}

void TDUnit::EnterAt(int pointId)
{
    if (const TDPoint* first = map.FindPoint(pointId)) upper = first->params.Get("upper");
}

void TDUnit::TakeRoutePlace(const TDRoutePlace& place)
{
    walk = place.walk;
    // Resetting the cached lane index makes Move look up the lane again for the copied place.
    mLaneRouteIndex = -1;
    x = prevX = place.x;
    y = prevY = place.y;
}

void TDUnit::RestartRoute()
{
    walk.routeIndex = 0;
    mLaneRouteIndex = -1;
    walk.segmentTime = 0.0f;
    walk.progress = 0.0f;
    // A walker gets the first link's length back, while a straight flyer jumps to the route's
    // first point.
    if (!Proto().straight && walk.route.size() >= 2) walk.linkLength = map.LinkLength(walk.route[0], walk.route[1]);
    if (Proto().straight && !walk.route.empty())
        if (const TDPoint* first = map.FindPoint(walk.route[0])) {
            x = first->x;
            y = first->y;
        }
}

bool TDUnit::Accept(std::unique_ptr<TDModifier> modifier)
{
    for (const auto& existing : modifiers)
        if (!existing->ability && existing->tower == modifier->tower) return false;
    modifiers.push_back(std::move(modifier));
    return true;
}

void TDUnit::UpdateModifiers(float dt)
{
    // Index loop: an ability may attach further modifiers to this unit.
    for (size_t i = 0; i < modifiers.size(); ++i)
        if (modifiers[i]->active) modifiers[i]->Update(this, dt);
}

void TDUnit::TakeDamage(float amount)
{
    if (IsDying()) return;
    healthBarTimer = 2.5f;
    health -= amount;
    // Only a positive hit reveals an invisible unit and sets the tint target; every call still
    // shows the health bar and plays the hit sound.
    if (amount > 0.0f) {
        invisibleTimer = 0.0f;
        tintTarget = 1.0f;
    }
    map.Events().PlaySound(mHitSound);
}

bool TDUnit::TakeRepeatedDamage(float amount, uint32_t times)
{
    // A dying unit and zero repetitions take nothing and count as done.
    if (IsDying() || times == 0) return true;
    // More repetitions than an int can count, or a failed repeated subtraction, return false with
    // no marks and no sound.
    if (times > static_cast<uint32_t>(INT_MAX) || !TDNumber::RepeatedSubtraction(health, amount, times, health)) return false;
    // The hit's marks are the same after one hit as after many.
    healthBarTimer = 2.5f;
    invisibleTimer = 0.0f;
    tintTarget = 1.0f;
    map.Events().PlaySounds(mHitSound, static_cast<int>(times));
    return true;
}

void TDUnit::Update(float dt)
{
    invisibleTimer -= dt;
    // An invisible unit's tint heads for 0.4, and the tint moves toward its target at one unit per
    // second.
    tintTarget = invisibleTimer > 0.0f ? 0.4f : 1.0f;
    tint = MoveToward(tint, tintTarget, dt);

    speedTimer -= dt;
    // When the speed effect runs out, the factor eases back to 1 at one unit per second.
    if (speedTimer <= 0.0f) {
        speedTarget = 1.0f;
        speedTimer = 0.0f;
    }
    speedFactor = MoveToward(speedFactor, speedTarget, dt);
    healthBarTimer = std::max(0.0f, healthBarTimer - dt);

    if (alphaSpeed != 0.0f) {
        alpha += alphaSpeed * dt;
        if (alpha > 1.0f) {
            alpha = 1.0f;
            alphaSpeed = 0.0f;
        } else if (alpha < 0.0f) {
            alpha = 0.0f;
            alphaSpeed = 0.0f;
        }
    }

    // The death check comes before animation and movement, so a unit killed this frame starts
    // Dying and does not move.
    if (health <= 0.0f && !IsDying()) {
        Die();
        return;
    }

    const float fps = Fps();
    // The animation advances only while the unit can move at all, or while it is dying.
    if (mRow->speed - slow > 0.0f || IsDying()) animTime += dt;

    // A missing or zero frame rate makes every animation end at once.
    auto played = [&](int frames) { return fps <= 0.0f || animTime >= frames / fps; };
    switch (state) {
    case Dying: {
        const int frames = FrameCount("death");
        // An air unit drifts right and down while it dies.
        if (mRow->air) {
            drawOffsetX += 50.0f * dt;
            drawOffsetY += 80.0f * dt;
        }
        // With no death frames, the unit is finished at once, without fading.
        if (frames == 0) {
            active = false;
            Finish();
        } else if (played(frames)) {
            state = Fading;
            alphaSpeed = -1.5f;
            // Holds the last death frame during the fade: 8 frames at 10 fps give 0.7.
            animTime = fps > 0.0f ? (frames - 1) / fps : 0.0f;
        }
        return;
    }
    case Fading:
        // At alphaSpeed -1.5, a unit fading from full alpha reaches 0 in about two thirds of a
        // second.
        if (alpha <= 0.0f) {
            active = false;
            Finish();
            animTime = 0.0f;
        }
        return;
    case Special: {
        // Without "special" frames the performance ends at once; otherwise a
        // headless field (no sprite sets) would keep such a unit still forever.
        const int frames = FrameCount("special");
        if (frames == 0 || played(frames)) {
            animTime = 0.0f;
            state = Walking;
            if (frames > 0) map.Events().PlaySound(Formatted("enemy%dspecial", mRow->id));
        }
        break;
    }
    default: {
        const int frames = FrameCount("walk");
        // Walking loops the walk animation when frames exist.
        if (frames > 0 && played(frames)) animTime = 0.0f;
        break;
    }
    }

    modifiers.erase(std::remove_if(modifiers.begin(), modifiers.end(), [](const auto& m) { return !m->active; }),
                    modifiers.end());
    // A performing unit stands still.
    if (state == Special) return;
    Move(dt);
}

void TDUnit::Move(float dt)
{
    walk.segmentTime += dt;
    // The unit leaks as soon as it stands on its route's last point or the route is too short.
    if (walk.route.size() < 2 || walk.routeIndex + 1 >= static_cast<int>(walk.route.size())) {
        Leak();
        return;
    }
    const int from = walk.route[static_cast<size_t>(walk.routeIndex)];
    const int to = walk.route[static_cast<size_t>(walk.routeIndex) + 1];

    if (mRow->straight) {
        const TDPoint* goal = map.FindPoint(walk.route.back());
        const TDPoint* next = map.FindPoint(to);
        if (!goal || !next) {
            Leak();
            return;
        }
        // A straight flyer leaks within 50 units of the route's end.
        if (Distance(goal->x, goal->y) < 50.0f) {
            Leak();
            return;
        }
        walk.segmentTime = dt;
        flip = next->x - x < 0.0f;
        const float dx = next->x - x, dy = next->y - y;
        const float length = TDHypot(dx, dy);
        const float step = mRow->speed * dt;
        if (length > 0.0f) {
            // Never past the point: a fast flyer would otherwise oscillate around it.
            const float moved = std::min(step, length);
            x += dx / length * moved;
            y += dy / length * moved;
        }
        return;
    }

    // Link, direction and lane are looked up once per route step and cached until routeIndex
    // changes.
    if (mLaneRouteIndex != walk.routeIndex) {
        mLaneRouteIndex = walk.routeIndex;
        mLinkIndex = map.LinkBetween(from, to);
        // A missing link (-1) counts as walked backwards.
        mForward = mLinkIndex >= 0 && map.level.links[static_cast<size_t>(mLinkIndex)].startId == from;
        mLane = map.Lane(mLinkIndex, LaneOffset());
    }
    const bool forward = mForward;
    const TDPolyline* lane = mLane;

    // Slow subtracts from speed and the speed factor scales the rest: speed 60, slow 20, factor
    // 0.5 and dt 0.1 give 2 units.
    const float step = (mRow->speed - slow) * dt * speedFactor;
    if (step > 0.0f) {
        // Progress is the fraction of the link walked, so 3 units on a 300-unit link add 0.01; a
        // zero-length link ends at once.
        walk.progress = walk.linkLength > 0.0f ? walk.progress + step / walk.linkLength : 1.0f;
        if (walk.progress >= 1.0f || walk.progress < 0.0f) {
            ++walk.routeIndex;
            walk.progress = 0.0f;
            walk.segmentTime = 0.0f;
            if (walk.routeIndex + 1 >= static_cast<int>(walk.route.size())) {
                Leak();
                return;
            }
            if (const TDPoint* point = map.FindPoint(walk.route[static_cast<size_t>(walk.routeIndex)]))
                upper = point->params.Get("upper");
            const size_t at = static_cast<size_t>(walk.routeIndex);
            walk.linkLength = map.LinkLength(walk.route[at], walk.route[at + 1]);
            // The position does not change on the frame a point is reached; the new link is walked
            // from the next frame.
            return;
        }
    }

    const float oldX = x, oldY = y;
    if (lane && !lane->empty()) {
        // Lanes run in the link's own direction; a route may walk it backwards.
        float along = forward ? walk.progress : 1.0f - walk.progress;
        along = along >= 0.0f ? std::min(along, 1.0f) : 0.0f;   // NaN reads as 0
        const TDVec2 at = TDPathGraph::Interpolate(*lane, along);
        // The facing comes from the lane sample at or before along: 11 samples at 0.55 give index
        // 5.
        const TDPathSample& sample = (*lane)[static_cast<size_t>((lane->size() - 1) * along)];
        x = at.x;
        y = at.y;
        // flip follows the sign of the sample's normal y beyond a 0.05 margin, reversed for a
        // backward walk.
        flip = forward ? sample.ny <= -0.05f : sample.ny >= 0.05f;
    }
    // While dying, the previous position stays put, so dirX and dirY keep their last walking
    // direction.
    if (state != Dying) {
        prevX = oldX;
        prevY = oldY;
    }
    const float dx = x - prevX, dy = y - prevY;
    const float length = TDHypot(dx, dy);
    // A unit that did not move keeps its last direction.
    if (length > 0.0f) {
        dirX = dx / length;
        dirY = dy / length;
    }
}

void TDUnit::Leak()
{
    // An inactive unit is not reported again.
    if (!active) return;
    map.Leak(*this);
}

void TDUnit::Die()
{
    // Carried units are released from the place the carrier died, before its state changes.
    if (mRow->carrier) ReleaseCarried();
    state = Dying;
    map.Events().PlaySound(Formatted("enemy%ddie", mRow->id));

    float goldFactor = 0.0f;
    for (const auto& tower : map.towers) {
        const TDProto& row = tower->TierRow();
        if (row.goldIncome <= 0) continue;
        const float multiplier = tower->Spot().RadiusMult();
        const float radius = (row.r + tower->bonus.r) * (multiplier == 0.0f ? 1.0f : multiplier) * 0.5f;
        // Each gold tower whose range covers the kill adds its row health as a percent: health 20
        // gives 0.2.
        if (Distance(tower->x, tower->y) <= radius) goldFactor += row.health / 100.0f;
    }
    const float cost = mRow->cost;
    // cost + round(cost * factor) + ceil(cost * rewardBonus), truncated: cost 10, factor 0.2 and
    // bonus 0.15 give 10 + 2 + 2 = 14.
    const int reward = static_cast<int>(cost + static_cast<int>(cost * goldFactor + 0.5f) + std::ceil(cost * map.rewardBonus));
    map.AddKillGold(reward, x, y - 50.0f);
    TDLabel& label = map.AddLabel(x, y, 4);
    label.text = u"+ " + base::ConvertToWide(std::to_string(reward));
    ++map.kills;
    map.Events().OnEnemyKilled(*this, reward);
    animTime = 0.0f;

    // An exploding row damages every other active, non-dying unit within its radius.
    if (mRow->explodeStr > 0.0f) {
        map.Events().StartEffect({.name = "mg_00", .x = x, .y = y});
        for (const auto& other : map.units)
            if (other.get() != this && other->active && other->state != Dying &&
                other->Distance(x, y) <= mRow->explodeRadius)
                other->TakeDamage(mRow->explodeStr);
    }
}

void TDUnit::ReleaseCarried()
{
    // Release needs a route to place the units on and a wave to append them to.
    if (walk.route.empty() || !spawn->wave) return;
    const TDRoutePlace place = Place();
    const TDPoint* at = map.FindPoint(place.PointId());
    if (!at) return;
    // Released units spread out from 0.1 behind the carrier, 0.1 apart: a progress of 0.5 gives
    // 0.4, 0.5, 0.6 and so on, and the start is at most 0.85.
    const float start = std::clamp(walk.progress - 0.1f, 0.0f, 0.85f);
    for (int i = 0; i < kCarried; ++i) {
        // Each released unit gets its own spawn entry at the carrier's level.
        TDSpawnEntry& entry = spawn->wave->AppendSpawned(11, level + 1, spawn->y);
        TDRoutePlace released = place;
        released.walk.progress = start + 0.1f * i;
        map.SpawnUnit(entry, *at, released);
    }
}

void TDUnit::Finish()
{
    // Raised units (base id 39) are never raised again, and a unit without a wave or a route is
    // not replaced.
    if (mBase->id == 39 || !spawn->wave || walk.route.empty()) return;
    for (const auto& raiser : map.units) {
        TDUnit& r = *raiser;
        // A raiser that is itself dying or fading cannot perform.
        if (&r == this || r.IsDying() || !r.Proto().raiseDead || r.slow == r.Proto().speed) continue;
        // The raiser's row r is compared directly as a radius, not halved.
        if (Distance(r.x, r.y) >= r.Proto().r) continue;
        const TDRoutePlace place = Place();
        const TDPoint* at = map.FindPoint(place.PointId());
        if (!at) return;
        TDSpawnEntry& entry = spawn->wave->AppendSpawned(39, 1, spawn->y);
        // The new unit takes the dead unit's place and starts in its Special animation.
        if (TDUnit* raised = map.SpawnUnit(entry, *at, place)) {
            raised->state = Special;
            raised->animTime = 0.0f;
        }
        // A raiser already performing keeps its animation time.
        if (r.state != Special) {
            r.state = Special;
            r.animTime = 0.0f;
        }
        // Only the first raiser in range acts, so one dead unit raises at most one unit.
        return;
    }
}
