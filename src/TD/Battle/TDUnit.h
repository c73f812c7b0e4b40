#pragma once
#include "TD/Battle/TDHypot.h"
#include "TD/Battle/TDModifier.h"
#include "TD/Battle/TDPathGraph.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct TDProto;
struct TDSpawnEntry;
class TDMap;

// How far an enemy has walked its route: the link from the route's point
// `routeIndex` to the next, and the share of it behind.
struct TDRouteWalk {
    // Kept by the level's path geometry, which finds every route once.
    std::span<const int> route;
    int routeIndex = 0;
    float progress = 0.0f;
    float linkLength = 0.0f;
    float segmentTime = 0.0f;
};

// A place on a route, taken over by the enemies another one releases
// (carriers, portals, raising).
struct TDRoutePlace {
    TDRouteWalk walk;
    float x = 0.0f;
    float y = 0.0f;

    // The point the place was last at (the route's end once walked).
    int PointId() const
    {
        return walk.route[std::min(static_cast<size_t>(walk.routeIndex), walk.route.size() - 1)];
    }
};

// An enemy on the field: walks its route over the lane polylines, takes
// damage, uses its abilities through modifiers, and ends killed (reward) or
// leaked at the goal.
class TDUnit {
public:
    enum State { Walking = 1, Dying = 2, Special = 4, Held = 5, Fading = 6 };
    static constexpr int kCarried = 3;   // enemies a carrier releases when it falls

    // `base` is the unit type row; the caller checked that it exists.
    TDUnit(TDMap& map, TDSpawnEntry& spawn, const TDProto& base, const TDPoint& start, int serial);
    ~TDUnit();

    void Update(float dt);
    void TakeDamage(float amount);
    // The same as TakeDamage(amount) `times` over, when the result of so many
    // subtractions can be told at once (see TDNumber); false, and nothing
    // done, when it cannot.
    bool TakeRepeatedDamage(float amount, uint32_t times);
    float MaxHealth() const;
    // The row of the unit's level: the type row for level 0, else the child
    // with that "levelid", else the last child.
    const TDProto& Proto() const { return *mRow; }
    const TDProto& TypeRow() const { return *mBase; }
    // Raises the unit when a raiser stands near (called once it became inactive).
    void Finish();
    // Attaches a modifier under the acceptance rule; returns false (and
    // destroys it) when the unit already carries a non-ability modifier of
    // the same tower.
    bool Accept(std::unique_ptr<TDModifier> modifier);
    void Attach(std::unique_ptr<TDModifier> modifier) { modifiers.push_back(std::move(modifier)); }
    void UpdateModifiers(float dt);

    bool IsDying() const { return state == Dying || state == Fading; }
    float Distance(float px, float py) const { return TDHypot(px - x, py - y); }
    // Takes over another unit's place on its route (carriers, portals, raising).
    void TakeRoutePlace(const TDRoutePlace& place);
    TDRoutePlace Place() const { return {walk, x, y}; }
    // Sets the route from the start point to the goal (or straight to it).
    void SetRoute(std::span<const int> route);
    // The start point's side of the field (its "upper" parameter).
    void EnterAt(int pointId);
    // Back to the start of the route (teleport).
    void RestartRoute();

    TDMap& map;
    TDSpawnEntry* spawn;
    int serial = 0;           // creation order on this level, for traces
    int level = 0;
    int state = Walking;
    bool active = true;
    bool leaked = false;
    bool discarded = false;   // could not be placed on a route; removed without effect
    float health = 0.0f;
    float x = 0.0f, y = 0.0f;
    float prevX = 0.0f, prevY = 0.0f;
    float dirX = 0.0f, dirY = 0.0f;
    bool flip = false;
    TDRouteWalk walk;
    float slow = 0.0f;
    float speedFactor = 1.0f, speedTarget = 1.0f, speedTimer = 0.0f;
    float invisibleTimer = 0.0f;
    float tint = 1.0f, tintTarget = 1.0f;
    float alpha = 0.0f, alphaSpeed = 1.5f;
    float animTime = 0.0f;
    float healthBarTimer = 0.0f;
    float upper = 0.0f;
    float drawOffsetX = 0.0f, drawOffsetY = 0.0f;
    float spriteW = 0.0f, spriteH = 0.0f;
    std::vector<std::unique_ptr<TDModifier>> modifiers;

private:
    void Die();
    void ReleaseCarried();
    void Move(float dt);
    void Leak();
    int LaneOffset() const;
    int FrameCount(const char* animation) const;
    float Fps() const;

    const TDProto* mBase;
    const TDProto* mRow;
    // The current link's lane, looked up once per link rather than per frame.
    int mLaneRouteIndex = -1;
    int mLinkIndex = -1;
    bool mForward = true;
    const TDPolyline* mLane = nullptr;
    // Named once: a crowded field plays it for thousands of hits a second.
    std::string mHitSound;
};
