#pragma once
#include "TD/Battle/TDModifier.h"
#include "TD/Battle/TDUnit.h"

#include <vector>

struct TDSpawnEntry;
class TDWaveProto;

// Enemy abilities, attached at spawn (permanent, `ability` set).
class HasteAreaModifier : public TDModifier {
public:
    HasteAreaModifier(TDMap& map, float interval);
    void Apply(TDUnit* owner, float dt) override;
};

class InvisibleAreaModifier : public TDModifier {
public:
    InvisibleAreaModifier(TDMap& map, float interval);
    void Apply(TDUnit* owner, float dt) override;
};

class InvisibleModifier : public TDModifier {
public:
    InvisibleModifier(TDMap& map, float interval);
    void Apply(TDUnit* owner, float dt) override;
};

class RegenModifier : public TDModifier {
public:
    RegenModifier(TDMap& map, float interval);
    void Apply(TDUnit* owner, float dt) override;
};

class HealerModifier : public TDModifier {
public:
    HealerModifier(TDMap& map, float interval);
    void Apply(TDUnit* owner, float dt) override;
};

class ShamanModifier : public TDModifier {
public:
    ShamanModifier(TDMap& map, float interval);
    void Apply(TDUnit* owner, float dt) override;
};

// A summoning portal: keeps a snapshot of the summoner's place on its route
// and spawns one enemy there at every tick.
class ShamanPortal : public TDModifier {
public:
    ShamanPortal(TDMap& map, const TDUnit& summoner, float duration, float interval);
    ~ShamanPortal() override;
    void Apply(TDUnit* target, float dt) override;

private:
    TDRoutePlace mPlace;
    float mLane = 0.0f;
    TDWaveProto* mWave = nullptr;
};

// Status effects of hits.
class DotModifier : public TDModifier {
public:
    DotModifier(TDMap& map, float value, float duration, float interval, TDTower* tower);
    void Apply(TDUnit* unit, float dt) override;
};

class StunModifier : public TDModifier {
public:
    StunModifier(TDMap& map, float duration, TDTower* tower);
    void Apply(TDUnit* unit, float dt) override;
};

class HoldModifier : public TDModifier {
public:
    HoldModifier(TDMap& map, TDTower* tower);
    void Apply(TDUnit* unit, float dt) override;
};

// Holds the unit for 3 seconds, teleports it back to the start of its route,
// and ends half a second later.
class HoldAndTeleport : public TDModifier {
public:
    HoldAndTeleport(TDMap& map, TDTower* tower);
    ~HoldAndTeleport() override;
    void Update(TDUnit* unit, float dt) override;
    void Apply(TDUnit* unit, float dt) override;

private:
    bool mFirstPortal = false;
    bool mSecondPortal = false;
};

// Lasting areas on the battlefield.
class FireSplashModifier : public TDModifier {
public:
    FireSplashModifier(TDMap& map, float value, float duration, TDTower* tower);
    void Apply(TDUnit* target, float dt) override;
};

class AreaDamageModifier : public TDModifier {
public:
    AreaDamageModifier(TDMap& map, TDTower* tower);
};

class DotModifierArea : public TDModifier {
public:
    DotModifierArea(TDMap& map, float value, float duration);
    void Apply(TDUnit* target, float dt) override;
};

class MapImpassableArea : public TDModifier {
public:
    MapImpassableArea(TDMap& map, float duration);
    void Apply(TDUnit* target, float dt) override;
};

class TowersBoost : public TDModifier {
public:
    TowersBoost(TDMap& map, float value, float duration);
    ~TowersBoost() override;
    void Apply(TDUnit* target, float dt) override;

    float effectRate = 1.0f;   // playback rate of the towers' "hammer" effects
};

// Tower abilities, owned by the tower.
class GoldIncomerModifier : public TDModifier {
public:
    GoldIncomerModifier(TDMap& map, TDTower* tower, float interval);
    void Apply(TDUnit* target, float dt) override;
};

class MagicTowerBoost : public TDModifier {
public:
    MagicTowerBoost(TDMap& map, TDTower* tower);
    void Apply(TDUnit* target, float dt) override;
};

class ShowInvisible : public TDModifier {
public:
    ShowInvisible(TDMap& map, TDTower* tower);
    void Apply(TDUnit* target, float dt) override;
};
