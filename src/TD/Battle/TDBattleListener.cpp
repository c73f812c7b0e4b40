/*
 * Fans each simulation event and effect request out to the observers, in the order AddObserver
 * added them. Sounds, music and tutorial events go instead to the single hook set for each.
 * Observers never receive sounds, music or tutorial events, and an empty hook drops its call.
 */
#include "TD/Battle/TDBattleListener.h"

void TDBattleListener::OnWaveStarted(int waveIndex)
{
    // Every simulation event below follows this pattern: the same arguments go to each observer in
    // turn, with none skipped.
    for (TDBattleEvents* observer : mObservers) observer->OnWaveStarted(waveIndex);
}

void TDBattleListener::OnEnemySpawned(const TDUnit& unit)
{
    for (TDBattleEvents* observer : mObservers) observer->OnEnemySpawned(unit);
}

void TDBattleListener::OnEnemyKilled(const TDUnit& unit, int reward)
{
    for (TDBattleEvents* observer : mObservers) observer->OnEnemyKilled(unit, reward);
}

void TDBattleListener::OnEnemyLeaked(const TDUnit& unit, float damage)
{
    for (TDBattleEvents* observer : mObservers) observer->OnEnemyLeaked(unit, damage);
}

void TDBattleListener::OnTowerBuilt(const TDTower& tower, int spotIndex)
{
    for (TDBattleEvents* observer : mObservers) observer->OnTowerBuilt(tower, spotIndex);
}

void TDBattleListener::OnTowerSold(const TDTower& tower, int refund)
{
    for (TDBattleEvents* observer : mObservers) observer->OnTowerSold(tower, refund);
}

void TDBattleListener::OnTowerUpgraded(const TDTower& tower)
{
    for (TDBattleEvents* observer : mObservers) observer->OnTowerUpgraded(tower);
}

void TDBattleListener::OnShot(const TDTower& tower, const TDUnit& target)
{
    for (TDBattleEvents* observer : mObservers) observer->OnShot(tower, target);
}

void TDBattleListener::OnGoldChanged(int gold, int delta, const char* reason)
{
    for (TDBattleEvents* observer : mObservers) observer->OnGoldChanged(gold, delta, reason);
}

void TDBattleListener::OnGemsChanged(int gems, int delta)
{
    for (TDBattleEvents* observer : mObservers) observer->OnGemsChanged(gems, delta);
}

void TDBattleListener::OnSpellCast(int key, float x, float y)
{
    for (TDBattleEvents* observer : mObservers) observer->OnSpellCast(key, x, y);
}

void TDBattleListener::OnLevelResult(bool victory)
{
    for (TDBattleEvents* observer : mObservers) observer->OnLevelResult(victory);
}

void TDBattleListener::StartEffect(const TDEffectRequest& effect)
{
    // Effect requests reach the observers as well, so the field effects and a trace see the same
    // starts, stops and clears.
    for (TDBattleEvents* observer : mObservers) observer->StartEffect(effect);
}

void TDBattleListener::StopEffects(const void* owner)
{
    for (TDBattleEvents* observer : mObservers) observer->StopEffects(owner);
}

void TDBattleListener::ClearEffects()
{
    for (TDBattleEvents* observer : mObservers) observer->ClearEffects();
}

void TDBattleListener::PlaySound(const std::string& name)
{
    // Sounds go only to the playSound hook, never to the observers.
    if (playSound) playSound(name);
}

void TDBattleListener::PlaySounds(const std::string& name, int times)
{
    // Any positive count becomes a single request, so five hits in one frame play once; zero or a
    // negative count plays nothing.
    if (times > 0) PlaySound(name);
}

void TDBattleListener::TutorialEvent(const std::string& name)
{
    // Tutorial events reach only the tutorial hook.
    if (tutorial) tutorial(name);
}

void TDBattleListener::PlayMusic(const std::string& path)
{
    // Music start and stop have separate hooks, and either may be set without the other.
    if (playMusic) playMusic(path);
}

void TDBattleListener::StopMusic()
{
    if (stopMusic) stopMusic();
}
