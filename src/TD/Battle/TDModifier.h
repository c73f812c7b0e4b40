#pragma once
#include "TD/Battle/TDBlockPool.h"

#include <string>

class TDMap;
class TDTower;
class TDUnit;

// A timed or repeating effect: enemy abilities, status effects of hits, tower
// abilities and lasting areas. It lives in a unit's, a tower's or the
// battlefield's list; its owner updates it every frame and destroys it once
// it is no longer active. Hits and areas create thousands a second, so
// their memory comes from the battlefield's block pool.
class TDModifier : public TDPooled {
public:
    TDModifier(TDMap& map, std::string name, float value, float duration, TDTower* tower);
    virtual ~TDModifier() = default;

    // The common rule: tick and elapsed grow; Apply runs when tick exceeds
    // the interval; the modifier ends once elapsed exceeds the duration.
    virtual void Update(TDUnit* target, float dt);
    virtual void Apply(TDUnit* target, float dt) {}
    virtual void OnTowerRemoved(TDTower* removed);

    void SetArea(float x, float y, float radius)
    {
        areaX = x;
        areaY = y;
        areaRadius = radius;
        hasArea = true;
    }
    // Within the area: the stored radius is a diameter.
    bool InArea(const TDUnit& unit) const;

    // What every update reads comes first, beside the object's type: a
    // crowded field updates tens of thousands of modifiers a frame, each a
    // visit to memory of its own.
    bool active = true;
    float duration = -1.0f;
    float elapsed = 0.0f;
    float tick = 0.0f;
    float interval = -1.0f;
    float value = 0.0f;
    bool ability = false;
    bool hasArea = false;
    int phase = 0;
    float areaX = 0.0f;
    float areaY = 0.0f;
    float areaRadius = 0.0f;
    TDTower* tower = nullptr;
    TDMap& map;
    std::string name;
};
