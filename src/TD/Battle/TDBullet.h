#pragma once
#include "TD/Battle/TDBlockPool.h"

class TDMap;
class TDTower;
class TDUnit;
struct TDProto;

// A projectile fired by a tower: instantaneous, homing, straight to where
// the target stood, or lobbed in an arc. On arrival it applies hits. Towers
// fire many a second: their memory comes from the block pool.
class TDBullet : public TDPooled {
public:
    enum Phase { Rising = 0, Arcing = 1, Landed = 4 };

    TDBullet(TDMap& map, TDTower* tower, TDUnit* target);
    virtual ~TDBullet() = default;
    virtual void Update(float dt);

    // The hit on one unit; primary is false for area damage around an impact.
    void ApplyHit(TDUnit& unit, bool primary);
    bool IsLobbed() const;

    TDMap& map;
    const TDProto* proto = nullptr;   // the tier row at firing
    const TDProto* ammo = nullptr;    // the ammo row, or null
    TDTower* tower = nullptr;
    TDUnit* target = nullptr;
    float aimX = 0.0f, aimY = 0.0f;
    float x = 0.0f, y = 0.0f;
    float dirX = 0.0f, dirY = 0.0f;
    float speed = 0.0f;
    bool alive = true;
    int phase = Rising;
    float timer = 0.0f;
    float arc[6] = {};   // start, control, end
    float angle = 0.0f;
    float damage = 0.0f; // the tower's damage of one hit, taken at firing

protected:
    explicit TDBullet(TDMap& map);

private:
    void Blast();
    void Impact(float px, float py);
    void Explode();
    float AmmoRadius() const;
};
