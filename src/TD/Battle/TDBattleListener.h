#pragma once
#include "TD/Battle/TDBattleEvents.h"

#include <functional>
#include <string>
#include <vector>

// The one listener of a battlefield: every event goes through it to the
// parts that present the battle. The simulation's events and effect
// requests go to each observer (the field effects, a trace) in the order
// they were added; sounds and music go to the sound table; tutorial events
// go to the tutorial. The game, the level viewer and the simulator each fill
// in what they have, so all three hear the battle the same way.
class TDBattleListener : public TDBattleEvents {
public:
    // Hooks left empty drop what they would receive.
    std::function<void(const std::string& name)> playSound;
    std::function<void(const std::string& path)> playMusic;
    std::function<void()> stopMusic;
    std::function<void(const std::string& name)> tutorial;

    // Not owned; must outlive the listener's use.
    void AddObserver(TDBattleEvents* observer)
    {
        if (observer) mObservers.push_back(observer);
    }

    void OnWaveStarted(int waveIndex) override;
    void OnEnemySpawned(const TDUnit& unit) override;
    void OnEnemyKilled(const TDUnit& unit, int reward) override;
    void OnEnemyLeaked(const TDUnit& unit, float damage) override;
    void OnTowerBuilt(const TDTower& tower, int spotIndex) override;
    void OnTowerSold(const TDTower& tower, int refund) override;
    void OnTowerUpgraded(const TDTower& tower) override;
    void OnShot(const TDTower& tower, const TDUnit& target) override;
    void OnGoldChanged(int gold, int delta, const char* reason) override;
    void OnGemsChanged(int gems, int delta) override;
    void OnSpellCast(int key, float x, float y) override;
    void OnLevelResult(bool victory) override;

    void PlaySound(const std::string& name) override;
    // The sound table restarts a tag's sound on the channel it plays on, so
    // the same sound requested many times over at once is heard once: it is
    // asked for once.
    void PlaySounds(const std::string& name, int times) override;
    void StartEffect(const TDEffectRequest& effect) override;
    void StopEffects(const void* owner) override;
    void ClearEffects() override;
    void TutorialEvent(const std::string& name) override;
    void PlayMusic(const std::string& path) override;
    void StopMusic() override;

private:
    std::vector<TDBattleEvents*> mObservers;
};
