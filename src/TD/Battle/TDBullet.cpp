/*
 * Moves one tower projectile per frame and settles its hits. The constructor fixes the tier row,
 * ammo row, damage and aim at firing and starts the bullet at the muzzle. Update then follows one
 * of four flights: an instant hit when speed is -1, homing for aimed rows, straight to the fixed
 * aim point, or, for lobbed ammo, a rise, an arc onto the target and a landing. Each arrival goes
 * through Explode, Blast or a direct ApplyHit and clears alive; ApplyHit attaches the row's
 * modifiers and may spread splash hits.
 */
#include "TD/Battle/TDBullet.h"

#include "TD/Battle/TDBattleEvents.h"
#include "TD/Battle/TDHypot.h"
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDModifiers.h"
#include "TD/Battle/TDSpriteSet.h"
#include "TD/Data/TDProto.h"

#include <cmath>
#include <cstdio>

namespace {

// A zero vector gives a zero direction instead of a division by zero, so a bullet already on its
// aim point stays put.
void Normalise(float dx, float dy, float& outX, float& outY)
{
    const float length = TDHypot(dx, dy);
    outX = length > 0.0f ? dx / length : 0.0f;
    outY = length > 0.0f ? dy / length : 0.0f;
}

// A tower's muzzle: the sprite set's "s_point" of the current direction
// against its "base_point".
void MuzzleOffset(const TDTower& tower, const TDProto& row, float& x, float& y)
{
    if (!row.rotating || !row.sprite) return;
    const TDSpriteSet& set = *row.sprite;
    int direction = tower.DirectionIndex();
    // Directions outside 0..31 fall back to 0, and the frame index runs the other way round:
    // direction 8 reads frame 24, direction 0 reads frame 0.
    if (direction < 0 || direction > 31) direction = 0;
    const TDSpriteFrame* s = set.Frame("s_point", static_cast<size_t>((32 - direction) % 32));
    const TDSpriteFrame* b = set.Frame("base_point", 0);
    if (!s || !b) return;
    const TDVec2 extent = set.Extent();
    const float w = extent.x, h = extent.y;
    x += (w / 2 - b->x) + (w / 2 - s->x);
    y -= (h / 2 - s->y) - (h / 2 - b->y);
}

} // namespace

TDBullet::TDBullet(TDMap& map_) : map(map_) {}

// Needs a non-null tower and target, both read at once. Damage and aim are fixed here, and the
// direction is measured from the muzzle, after the offset.
TDBullet::TDBullet(TDMap& map_, TDTower* tower_, TDUnit* target_) : map(map_), tower(tower_), target(target_)
{
    proto = &tower->TierRow();
    ammo = map.FindProto(proto->ammoid);
    damage = tower->Damage();
    aimX = target->x;
    aimY = target->y;
    x = tower->x;
    y = tower->y;
    MuzzleOffset(*tower, *proto, x, y);
    Normalise(target->x - x, target->y - y, dirX, dirY);
    speed = proto->speed;
    if (IsLobbed()) y -= 15.0f;
}

bool TDBullet::IsLobbed() const
{
    return proto && proto->ammoid == 2003;
}

float TDBullet::AmmoRadius() const
{
    return ammo ? ammo->r : 0.0f;
}

void TDBullet::Update(float dt)
{
    timer += dt;
    const bool lobbed = IsLobbed();
    // For half a second a lobbed shell climbs at its speed, then its arc is set from where it
    // stands to the target; losing the target first removes it without a hit.
    if (lobbed && phase == Rising) {
        if (!target) {
            alive = false;
            return;
        }
        if (timer < 0.5f) {
            y -= speed * dt;
            return;
        }
        phase = Arcing;
        timer = 0.0f;
        const float dx = target->x - x, dy = target->y - y;
        arc[0] = x;
        arc[1] = y;
        arc[4] = target->x;
        arc[5] = target->y;
        arc[2] = x + 0.5f * dx;
        // Example: from (100, 200) to a target at (200, 100), dx is 100 and dy is -100, so the
        // control point is (150, 215).
        arc[3] = y - 0.5f * dy - 35.0f;
        return;
    }
    if (lobbed && phase == Arcing) {
        // The arc ends on the target as it walks, and the shell bursts where
        // it lands: an arc fixed on where the target stood lands about 50
        // units behind a walker, and flying on from there towards the aim
        // point taken at firing only moved the burst further away from it.
        if (target) {
            arc[4] = target->x;
            arc[5] = target->y;
        }
        // The arc lasts one second, with timer as the curve's parameter; the angle follows the
        // step from the previous position.
        if (timer <= 1.0f) {
            const float t = timer, u = 1.0f - t;
            const float nx = u * u * arc[0] + 2 * t * u * arc[2] + t * t * arc[4];
            const float ny = u * u * arc[1] + 2 * t * u * arc[3] + t * t * arc[5];
            angle = std::atan2(ny - y, nx - x) * 180.0f / 3.1415927f;
            x = nx;
            y = ny;
        } else {
            x = arc[4];
            y = arc[5];
            timer = 0.0f;
            phase = Landed;
            Explode();
        }
        return;
    }

    // A speed of -1 marks an instant hit: the full primary hit lands at once, with no sound or
    // effect.
    if (!lobbed && speed == -1.0f) {
        if (target) ApplyHit(*target, true);
        alive = false;
        return;
    }

    const float step = dt * speed;
    // Homing ends in a Blast where the bullet is when the target is gone or has left the tower's
    // range.
    if (!lobbed && proto->aimed) {
        if (!target) {
            Blast();
            return;
        }
        if (tower && tower->Distance(target->x, target->y) > tower->Range()) {
            Blast();
            return;
        }
        const float distance = TDHypot(target->x - x, target->y - y);
        // A fast projectile arrives when its step reaches the target instead
        // of jumping over it.
        if (distance < 10.0f || distance <= step) {
            x = target->x;
            y = target->y;
            ApplyHit(*target, true);
            Impact(x, y);
            alive = false;
            return;
        }
        Normalise(target->x - x, target->y - y, dirX, dirY);
        x += dirX * step;
        y += dirY * step;
        angle = std::atan2(dirY, dirX) * 180.0f / 3.1415927f;
        return;
    }

    // Straight flight towards the aim point; a step that would pass it stops on it.
    if (TDHypot(aimX - x, aimY - y) <= step) {
        x = aimX;
        y = aimY;
    } else {
        x += dirX * step;
        y += dirY * step;
    }
    // The range is checked after the step; a straight bullet outside it vanishes without a burst.
    if (tower && tower->Distance(x, y) > tower->Range()) {
        alive = false;
        return;
    }
    // Bursting within 10 units of the aim point hits whoever stands there, not necessarily the
    // target.
    if (TDHypot(aimX - x, aimY - y) < 10.0f) Explode();
}

void TDBullet::Explode()
{
    // A bullet with no ammo row has radius 0, so only units exactly on its position take a hit.
    const float radius = AmmoRadius();
    // Index loop: a hit may kill a carrier, which releases new units.
    for (size_t i = 0; i < map.units.size(); ++i) {
        TDUnit& unit = *map.units[i];
        if (unit.Distance(x, y) <= radius) {
            Impact(unit.x, unit.y);
            ApplyHit(unit, false);
        }
    }
    Impact(x, y);
    alive = false;
}

void TDBullet::Blast()
{
    // Blast uses half the ammo radius and the row's strength rather than the tower's damage, with
    // no falloff or modifiers, and plays no sound.
    const float radius = AmmoRadius() * 0.5f;
    for (size_t i = 0; i < map.units.size(); ++i) {
        TDUnit& unit = *map.units[i];
        if (unit.Distance(x, y) <= radius) unit.TakeDamage(proto->strength);
    }
    if (ammo && !ammo->onHit.empty()) map.Events().StartEffect({.name = ammo->onHit, .x = x, .y = y});
    alive = false;
}

void TDBullet::Impact(float px, float py)
{
    if (!tower || !ammo || ammo->onHit.empty()) return;
    char sound[48];
    std::snprintf(sound, sizeof sound, "ammo%dhit", ammo->id);
    map.Events().PlaySound(sound);
    map.Events().StartEffect({.name = ammo->onHit, .x = px, .y = py});
}

void TDBullet::ApplyHit(TDUnit& unit, bool primary)
{
    if (unit.health <= 0.0f) return;
    float d = damage;
    // Secondary damage falls off linearly with the distance from the bullet: radius 40 and
    // distance 10 give 0.75 of it, and anything at or beyond the radius gets 0.
    if (!primary) {
        const float radius = AmmoRadius();
        const float distance = unit.Distance(x, y);
        d = radius > 0.0f ? d * std::max(0.0f, (radius - distance) / radius) : 0.0f;
    }
    const TDProto& type = unit.TypeRow();
    const TDProto& row = *proto;
    const bool immune = ((type.ice || type.stone) && (row.dot || row.stun)) || (type.poisonImmun && row.hold) ||
                        (type.fire_dmg_only && row.ammoid != 2001 && row.ammoid != 2002 && row.ammoid != 2003);
    // An immune unit gets a label above it and neither modifiers nor damage.
    if (immune) {
        map.AddLabel(unit.x, unit.y - 20.0f, 2);
        return;
    }
    if (row.teleportEnemy) unit.Accept(std::make_unique<HoldAndTeleport>(map, tower));
    if (row.dot) unit.Accept(std::make_unique<DotModifier>(map, 0.5f, 2.0f, 0.9f, tower));
    if (row.stun) unit.Accept(std::make_unique<StunModifier>(map, 3.0f, tower));
    if (row.hold) unit.Accept(std::make_unique<HoldModifier>(map, tower));
    if (row.firesplash) {
        auto area = std::make_unique<FireSplashModifier>(map, 1.0f, 10.0f, tower);
        area->SetArea(unit.x, unit.y, 64.0f);
        map.AddFieldModifier(std::move(area));
    }
    // Only a primary hit splashes, and the spread hits are secondary, so they cannot splash again;
    // they reach units within half the ammo radius of the struck unit.
    if (row.splash && primary) {
        auto area = std::make_unique<AreaDamageModifier>(map, tower);
        area->SetArea(unit.x, unit.y, 100.0f);
        map.AddFieldModifier(std::move(area));
        const float reach = AmmoRadius() * 0.5f;
        for (size_t i = 0; i < map.units.size(); ++i) {
            TDUnit& other = *map.units[i];
            if (&other != &unit && other.Distance(unit.x, unit.y) <= reach) ApplyHit(other, false);
        }
    }
    unit.TakeDamage(d);
}
