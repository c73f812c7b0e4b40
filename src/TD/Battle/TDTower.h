#pragma once
#include "TD/Battle/TDModifier.h"

#include <memory>
#include <vector>

struct TDProto;
struct TDSpot;
class TDMap;
class TDUnit;

// An enemy that blocks or slows the towers within its reach; `speed` is its
// row's, read once a frame.
struct TDTowerHindrance {
    const TDUnit* unit;
    float reach;
    float speed;
};

// The additions to a tower's tier values, rebuilt every battlefield frame
// (level upgrades, incremental updates, boosts).
struct TDTowerBonus {
    float strength = 0.0f;
    float cooldown = 0.0f;
    float r = 0.0f;
};

// A tower on a build spot: targets enemies in range, turns, fires
// projectiles, produces gold or supports other towers through modifiers.
class TDTower {
public:
    enum State { Idle = 0, Turning = 1, Firing = 3, Aiming = 4, AfterTeleport = 5, HoldingLob = 7, Waiting = 9 };

    TDTower(TDMap& map, int spotIndex, float x, float y);
    ~TDTower();

    // Room in the lists of candidates for so many enemies on the field.
    void ReserveCandidates(size_t enemies);
    void SetType(const TDProto& baseRow);
    void SetupModifiers();
    void Update(float dt);
    void Fire();
    // Whether a teleport hold of this tower is attached to the unit.
    bool HoldsByTeleport(const TDUnit& unit) const;
    void ProduceGold();
    void ClearTarget();

    const TDProto& Base() const { return *base; }
    // The row of the current tier: the base row for tier 0, else the child
    // with that "levelid", else the last child.
    const TDProto& TierRow() const;
    // Facing as one of 32 directions of a rotating tower's frames, from its
    // current angle. The muzzle and the drawing both use it, so a shot leaves
    // from where the tower is seen to point.
    int DirectionIndex() const;
    // The child for an explicit tier, or null.
    const TDProto* TierRow(int tier) const;
    float Range() const;        // range radius
    float Damage() const;       // damage of one hit
    float ReloadTime() const;
    const TDSpot& Spot() const;
    float Distance(float px, float py) const;
    // Incremental updates bought on this tier add range and damage every frame.
    void AddUpdateBonus();

    TDMap& map;
    const TDProto* base = nullptr;
    int tier = 0;
    int tierUpdateCount = 0;
    TDTowerBonus bonus;
    int spotIndex = 0;
    float x = 0.0f, y = 0.0f;
    int state = Waiting;
    float angle = 0.0f, targetAngle = 0.0f;
    float animTime = 0.0f;
    float waitTimer = 0.0f;
    float reloadTimer = 0.0f;
    TDUnit* target = nullptr;
    bool beam = false;        // a teleport beam is showing
    bool disabled = false, debuffed = false;
    bool magicBoosted = false, hammerBoosted = false;
    float alpha = 0.0f, alphaSpeed = 1.5f;
    std::vector<std::unique_ptr<TDModifier>> modifiers;

private:
    // Picks the target among the enemies in range, or failing them among
    // those a little beyond it; true when an enemy is in range.
    bool UpdateTargeting();
    // Whether the tower can aim at `unit`, within a reach given squared
    // (this runs for every tower over every enemy near it).
    bool CanAim(const TDUnit& unit, float reachSquared, bool hitsAir) const;
    // Fills `out` with the enemies the tower can aim at within `reach`.
    void CollectCandidates(float reach, std::vector<TDUnit*>& out);
    TDUnit* Pick(const std::vector<TDUnit*>& candidates, bool primary);
    bool NearAbility(const std::vector<TDTowerHindrance>& hindrances) const;
    void Turn(float dt);
    int FrameCount(const char* animation) const;

    static constexpr float kApproach = 100.0f;   // how far beyond its range a tower turns to an enemy

    // Lists of every frame's targeting, kept so that their storage is reused.
    std::vector<TDUnit*> mCandidates, mApproaching, mPool;
};
