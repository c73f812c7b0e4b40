#pragma once
#include <string>

class TDUnit;
class TDTower;

// What the battlefield reports while it plays: the simulation's own events
// (for traces and tools) and its requests to the presentation (sounds,
// particle effects, tutorial events). Every hook is optional; the simulation
// never reads anything back, so a battle plays the same with any listener.
class TDBattleEvents {
public:
    virtual ~TDBattleEvents() = default;

    virtual void OnWaveStarted(int waveIndex) {}
    virtual void OnEnemySpawned(const TDUnit& unit) {}
    virtual void OnEnemyKilled(const TDUnit& unit, int reward) {}
    virtual void OnEnemyLeaked(const TDUnit& unit, float damage) {}
    virtual void OnTowerBuilt(const TDTower& tower, int spotIndex) {}
    virtual void OnTowerSold(const TDTower& tower, int refund) {}
    virtual void OnTowerUpgraded(const TDTower& tower) {}
    virtual void OnShot(const TDTower& tower, const TDUnit& target) {}
    // `reason`: "kill", "combo", "wipe", "force", "income", "sell", "spend", "preset", "award".
    virtual void OnGoldChanged(int gold, int delta, const char* reason) {}
    virtual void OnGemsChanged(int gems, int delta) {}
    virtual void OnSpellCast(int key, float x, float y) {}
    virtual void OnLevelResult(bool victory) {}

    virtual void PlaySound(const std::string& name) {}
    // A particle effect at a position (looping or once); purely visual.
    virtual void StartEffect(const std::string& name, float x, float y, bool looping) {}
    virtual void TutorialEvent(const std::string& name) {}

    // The level's music track (a path below the data root) from its start
    // until its result.
    virtual void PlayMusic(const std::string& path) {}
    virtual void StopMusic() {}
};
