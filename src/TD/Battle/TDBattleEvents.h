#pragma once
#include <string>

class TDUnit;
class TDTower;

// Which of the presentation's lists an effect joins; the list decides its
// time step, where it is drawn and how long it lives.
enum class TDEffectKind {
    Impact,    // hits, bursts, spell casts: drawn among the field's depth-ordered pictures
    Field,     // firing flashes, portals, boosts: drawn over the field, run with the field
    OneShot,   // build, sell, upgrade: run in real time, so they also play while paused
    Sprite,    // an animated sprite: `name` is its sprite set's path
    Beam,      // a chain of emitters from (x, y) to `unit`, bound to its tower (`owner`)
    Trail,     // starts the visuals of the projectile `owner`; `name` is its trail effect (may be empty)
};

// One effect the battlefield asks the presentation to show.
struct TDEffectRequest {
    std::string name;
    float x = 0.0f, y = 0.0f;
    TDEffectKind kind = TDEffectKind::Impact;
    bool looping = false;
    // Looping effects, beams and trails end when the simulation calls
    // StopEffects with this handle (or with their unit).
    const void* owner = nullptr;
    float rate = 1.0f;   // playback rate
    bool directed = false;
    float direction = 0.0f;   // emission direction in degrees, when `directed`
    // A sprite follows this unit; a beam ends at it.
    const TDUnit* unit = nullptr;
    float fps = 20.0f;    // sprite frame rate
    float delay = 0.0f;   // seconds before a sprite shows
};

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
    // The same sound requested `times` over at once (one enemy's hits from
    // many areas in one frame); by default, that many single requests.
    virtual void PlaySounds(const std::string& name, int times)
    {
        for (int i = 0; i < times; ++i) PlaySound(name);
    }
    // A particle effect or animated sprite; purely visual.
    virtual void StartEffect(const TDEffectRequest& effect) {}
    // `owner` (a unit, tower, projectile or modifier, or a handle of one)
    // ends: its looping effects, beams and trails stop, and sprites that
    // follow it stay where it was. Called before the owner is destroyed.
    virtual void StopEffects(const void* owner) {}
    // The level's actors are all gone (a level starts or restarts).
    virtual void ClearEffects() {}
    virtual void TutorialEvent(const std::string& name) {}

    // The level's music track (a path below the data root) from its start
    // until its result.
    virtual void PlayMusic(const std::string& path) {}
    virtual void StopMusic() {}
};
