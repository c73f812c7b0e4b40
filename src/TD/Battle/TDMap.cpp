#include "TD/Battle/TDMap.h"

#include "Core/Base/Log.h"
#include "Core/Base/Random.h"
#include "Core/Base/StringConvert.h"
#include "TD/Battle/TDBattleEvents.h"
#include "TD/Battle/TDLevelReader.h"
#include "TD/Battle/TDModifiers.h"
#include "TD/Battle/TDNumber.h"
#include "TD/Battle/TDSpell.h"
#include "TD/Data/TDProto.h"
#include "TD/Data/TDProtoTable.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Progress/TDProgress.h"
#include "TD/Screens/HUD.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

namespace {

template <class T, class Pred>
void EraseIf(std::vector<std::unique_ptr<T>>& list, Pred pred)
{
    list.erase(std::remove_if(list.begin(), list.end(), pred), list.end());
}

// Removes the entries at the ascending positions `ended` with the same moves,
// in the same order, as EraseIf would make for them, so that the same objects
// end in the same order, without looking at the entries that stay.
template <class T>
void EraseAt(std::vector<std::unique_ptr<T>>& list, const std::vector<uint32_t>& ended)
{
    if (ended.empty()) return;
    size_t kept = ended.front(), next = 0;
    for (size_t i = kept; i < list.size(); ++i) {
        if (next < ended.size() && ended[next] == i) {
            ++next;
            continue;
        }
        list[kept++] = std::move(list[i]);
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}

std::u16string Wide(const std::string& text)
{
    return base::ConvertToWide(text);
}

// A string's "%d" filled with the number and "%%" shown as "%"; nothing
// else in the text is read as a format. A text without "%d" (a plain
// caption such as "Range") is followed by the signed percentage.
std::u16string FillNumber(const std::u16string& text, int number)
{
    if (text.find(u"%d") == std::u16string::npos)
        return text + (number < 0 ? u" " : u" +") + Wide(std::to_string(number)) + u"%";
    std::u16string out;
    bool filled = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'%') {
            out += u'%';
            ++i;
        } else if (!filled && text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'd') {
            out += Wide(std::to_string(number));
            filled = true;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The step between two tier values in whole percent (`from` is not 0); a
// step beyond what a label can show is held at a million percent.
int PercentChange(float from, float to)
{
    const float percent = (to / from - 1.0f) * 100.0f;
    if (percent != percent) return 0;   // a sheet value that is not a number
    return static_cast<int>(std::clamp(percent, -1.0e6f, 1.0e6f));
}

// At its peak a crowd under fire carries a few dozen modifiers for each
// enemy: the burning ground that splash hits leave around it and the status
// effects of the towers on it. A few areas in ten tick together.
constexpr size_t kModifiersPerEnemy = 32;

// Where the battlefield's events go when nobody listens: a sound requested
// many times over is dropped at once rather than as so many single requests.
class TDNoEvents : public TDBattleEvents {
public:
    void PlaySounds(const std::string&, int) override {}
};

} // namespace

TDMap::TDMap(TDBattleServices services_) : services(std::move(services_)), mNoEvents(std::make_unique<TDNoEvents>())
{
    mEvents = services.events ? services.events : mNoEvents.get();
    economy.events = mEvents;
}

TDMap::~TDMap()
{
    // Screens go first: a closing message may still set the screen state.
    mHUD.reset();
    // The listener may be gone already: the actors destroyed here report nothing.
    mEvents = economy.events = mNoEvents.get();
    ClearField();
}

void TDMap::CreateHUD(const HUDServices& hudServices)
{
    mHUD = std::make_unique<HUD>(*this, hudServices);
}

void TDMap::SetScreenState(int state)
{
    if (state == mScreenState) return;
    KV_LOG(u"Screen state %d -> %d\n") << mScreenState << state;
    mScreenState = state;
}

const TDProto* TDMap::FindProto(int id) const
{
    return services.protos ? services.protos->FindProto(id) : nullptr;
}

std::unique_ptr<TDProto> TDMap::UpgradedCopy(const TDProto& row) const
{
    std::unique_ptr<TDProto> copy = CopyProto(row);
    if (services.applyTowerUpgrades) services.applyTowerUpgrades(*this, *copy);
    return copy;
}

const TDProto& TDMap::UpgradedRow(const TDProto& row)
{
    if (!mUpgradedRow) mUpgradedRow = std::make_unique<TDProto>();
    static_cast<TDProtoValues&>(*mUpgradedRow) = row;
    if (services.applyTowerUpgrades) services.applyTowerUpgrades(*this, *mUpgradedRow);
    return *mUpgradedRow;
}

bool TDMap::IsAvailable(int protoId) const
{
    return !services.isAvailable || services.isAvailable(*this, protoId);
}

std::u16string TDMap::Localize(const std::u16string& key) const
{
    return services.localize ? services.localize(key) : key;
}

std::string TDMap::MusicPath(int episode)
{
    const int track = episode >= 0 && episode <= 6 ? episode + 1 : 1;
    return "td/data/music/ingame" + std::to_string(track) + ".ogg";
}

int TDMap::LinkBetween(int a, int b) const
{
    return TDPathGraph::LinkBetween(level, a, b);
}

float TDMap::LinkLength(int a, int b) const
{
    const int index = LinkBetween(a, b);
    return index < 0 ? 0.0f : TDPathGraph::LinkLength(level, level.links[static_cast<size_t>(index)]);
}

const TDPolyline* TDMap::Lane(int linkIndex, int offset)
{
    return geometry.Lane(level, linkIndex, offset);
}

// ---------------------------------------------------------------- level start

bool TDMap::LoadLevel(int mode_, int episode_, int level_)
{
    mode = mode_;
    episode = episode_;
    levelIndex = level_;
    levelPath = TDLevelReader::LevelPath(mode, episode, levelIndex);
    const bool loaded = StartLevel();
    // The tutorial's drop setting of the profile holds for the whole level.
    if (services.profile) dropChanceOverride = static_cast<float>(services.profile->GetTutorialParam("dropChanceOverride"));
    return loaded;
}

bool TDMap::StartLevel()
{
    std::string text;
    if (!services.readFile || !services.readFile(levelPath, text)) {
        KV_LOG(u"level file %s is missing; the field stays empty\n") << levelPath;
        ResetLevel();
        SetScreenState(Playing);
        StartMusic();
        return false;
    }
    std::string cache;
    if (services.readFile) services.readFile(TDLevelReader::CachePath(mode, episode, levelIndex), cache);
    return StartLevelFromText(text, cache);
}

bool TDMap::StartLevelFromText(std::string_view text, const std::string& cacheBytes)
{
    ResetLevel();
    ParseLevel(text);
    if (!levelLoaded) {
        KV_LOG(u"level file %s is not a level; the field stays empty\n") << levelPath;
        SetScreenState(Playing);
        StartMusic();
        return false;
    }
    gameSpeed = 1.0f;
    SetScreenState(Playing);
    StartMusic();
    BuildGeometry(cacheBytes);
    // Whether loaded or restarted, the level starts its tutorial over: the
    // steps it had begun wait again, and its start is reported (numbers
    // counted from 1) for them to begin anew.
    if (tutorialHooks.levelStart) tutorialHooks.levelStart(episode, levelIndex);
    Events().TutorialEvent("level_" + std::to_string(episode + 1) + "_" + std::to_string(levelIndex + 1) + "_start");
    if (mHUD && services.newUnlocks) mHUD->AnnounceLevel(services.newUnlocks(*this));
    return true;
}

void TDMap::StartMusic()
{
    Events().PlayMusic(MusicPath(episode));
}

void TDMap::ClearField()
{
    // The menu, projectiles and field modifiers point at units and towers: they go first.
    contextMenu.reset();
    bullets.clear();
    fieldModifiers.clear();
    units.clear();
    towerBlockers.clear();
    towerDebuffers.clear();
    towers.clear();
    drops.clear();
    focusedEnemy = nullptr;
    selectedSpell = -1;
    level = TDLevel();
    geometry.Clear();
    levelLoaded = false;
}

void TDMap::LoadGems()
{
    // The level's gem counter is the profile's balance: every change is
    // written back, so it must start from the stored amount.
    if (!services.profile) return;
    economy.gems = services.profile->GetGems();
    economy.storeGems = [profile = services.profile](int gems) { profile->SetGems(gems); };
}

void TDMap::ResetLevel()
{
    // Whatever screen was open over the previous level goes with it.
    if (mHUD) mHUD->PopAll();
    ClearField();
    ++levelSerial;

    economy.Reset();
    LoadGems();
    healthBonus = 0;
    budgetBonus = 0.0f;
    rewardBonus = 0.0f;
    if (services.applyGlobalUpgrades) services.applyGlobalUpgrades(*this);
    // The rows are read afresh for every level: no actor points at them now.
    if (services.reloadSheets) services.reloadSheets(*this);

    SetScreenState(Loading);
    gameSpeed = 0.0f;
    fieldClock = 0.0f;
    simulatedTime = 0.0f;
    activeWaves.clear();
    currentWave = 0;
    completedWaves = 0;
    waveClock = 0.0f;
    hintHideTime = 0.0f;
    hintSpawners.clear();
    kills = 0;
    skippedEnemies = 0;
    enteredEnemies = 0;
    unplayable = false;
    resultKind = 0;
    stars = 0;
    gemsAwarded = 0;
    outcome = TDLevelOutcome();
    unitSerial = 0;
    health = mode == 3 ? 1.0f : 25.0f + healthBonus;
    startHealth = health;
    BuildSpellSlots();
    Events().ClearEffects();
}

void TDMap::BuildSpellSlots()
{
    spellSlots.clear();
    for (int key = 0; key <= 4; ++key) {
        const auto row = std::find_if(spellRows.begin(), spellRows.end(), [key](const auto& r) { return r.key == key; });
        if (row == spellRows.end() || !IsAvailable(row->protoId)) continue;
        spellSlots.push_back(TDSpellSlot{key, row->protoId, false, 0.0f});
    }
    if (!mHUD) return;
    mHUD->ClearSpellButtons();
    for (const TDSpellSlot& slot : spellSlots) mHUD->AddSpellButton(slot.key);
}

void TDMap::ParseLevel(std::string_view text)
{
    if (!TDLevelReader::Parse(text, level)) return;
    levelLoaded = true;
    const int start = TDNumber::SaturatingAdd(level.budget, TDNumber::ToInt(level.budget * budgetBonus));
    economy.gold = economy.displayedGold = economy.startBudget = start;
    // Spots the player bought on this level before stay bought.
    if (services.profile)
        for (size_t i = 0; i < level.spots.size(); ++i)
            if (services.profile->IsSpotOwned("#" + std::to_string(i), episode, levelIndex)) level.spots[i].available = true;
    ReserveForCrowd();
    PlacePresetTowers();
}

void TDMap::ReserveForCrowd()
{
    size_t enemies = 0, summoners = 0;
    for (const auto& wave : level.waves)
        for (const auto& entry : wave->entries) {
            ++enemies;
            const TDProto* row = FindProto(entry->id);
            if (row && row->summon) ++summoners;
            if (row && row->carrier) enemies += TDUnit::kCarried;
        }
    // A summoner keeps one portal open at most: it opens the next one after
    // the last has closed.
    TDBlockPool::Reserve(sizeof(ShamanPortal), summoners);
    TDBlockPool::Reserve(sizeof(FireSplashModifier), enemies * kModifiersPerEnemy);
    MakeCrowdRoom(enemies);
}

void TDMap::MakeCrowdRoom(size_t enemies)
{
    crowdRoom = enemies;
    units.reserve(enemies);
    economy.labels.reserve(enemies);
    unitGrid.Reserve(enemies);
    burns.Reserve(enemies * kModifiersPerEnemy / 10);
    fieldModifiers.reserve(enemies * kModifiersPerEnemy);
    mEndedFieldModifiers.reserve(enemies * kModifiersPerEnemy);
    for (const auto& tower : towers) tower->ReserveCandidates(enemies);
}

void TDMap::PlacePresetTowers()
{
    for (size_t i = 0; i < level.spots.size(); ++i) {
        const int protoId = static_cast<int>(level.spots[i].Params().Get("tower_id"));
        if (protoId == 0) continue;
        const TDProto* row = FindProto(protoId);
        if (!row) {
            KV_LOG(u"spot %d presets the unknown tower %d\n") << static_cast<int>(i) << protoId;
            continue;
        }
        economy.AddGold(static_cast<int>(row->cost), "preset");
        // A preset tower stands on its spot whatever the spot's price and
        // whether or not the level offers its type in the build menu.
        level.spots[i].available = true;
        PlaceTower(*row, static_cast<int>(i));
    }
}

void TDMap::BuildGeometry(const std::string& cacheBytes)
{
    geometry.Clear();
    geometry.Share(services.lanes);
    if (!cacheBytes.empty()) {
        if (geometry.ReadCache(reinterpret_cast<const uint8_t*>(cacheBytes.data()), cacheBytes.size(), level.links.size()))
            return;
        KV_LOG(u"path cache of %s is damaged; the lanes are computed\n") << levelPath;
    }
    const TDPoint* goal = level.GoalPoint();
    if (!goal) {
        KV_LOG(u"level %s has no goal point; enemies cannot be routed\n") << levelPath;
        return;
    }
    if (!services.lanesOnDemand) geometry.Compute(level, goal->id);
}

// ---------------------------------------------------------------- frame

void TDMap::Update(float dt)
{
    const float s = gameSpeed * dt;
    frameTime = dt;
    fieldClock += s;
    if (focusedEnemy && focusedEnemy->IsDying()) focusedEnemy = nullptr;
    for (TDSpellSlot& slot : spellSlots) slot.Update(s);
    if (mHUD) mHUD->Update(dt);
    if (contextMenu) {
        contextMenu->Update(dt);
        if (!contextMenu->active || mScreenState != Playing) contextMenu.reset();
    }
    if (mScreenState != Playing) return;

    UpdateDrops(1.5f * s);
    economy.Update(dt);
    economy.UpdateLabels(s);

    for (const auto& tower : towers) {
        tower->bonus = {};
        tower->magicBoosted = false;
    }
    // Nobody moves until the enemies' own updates: the field's areas, the
    // towers and the enemies' abilities look for enemies through one grid.
    unitGrid.Build(units);
    // No other field modifier reads what burning changes (health and the
    // timers of a hit), so the burns can wait for the end of the pass.
    burns.Gather();
    // A field modifier ends only in its own update: those that end are noted
    // here, so that removing them needs no second look at every modifier.
    mEndedFieldModifiers.clear();
    for (size_t i = 0; i < fieldModifiers.size(); ++i) {
        TDModifier& modifier = *fieldModifiers[i];
        if (modifier.active) modifier.Update(nullptr, s);
        if (!modifier.active) mEndedFieldModifiers.push_back(static_cast<uint32_t>(i));
    }
    burns.Burn(units);
    for (const auto& unit : units) {
        const TDProto& row = unit->Proto();
        if (row.blocktower) towerBlockers.push_back({unit.get(), row.r * 0.5f, row.speed});
        if (row.debufftower) towerDebuffers.push_back({unit.get(), row.r, row.speed});
    }
    for (size_t i = 0; i < towers.size(); ++i) {
        TDTower& tower = *towers[i];
        if (services.applyTowerLevelUpgrades) services.applyTowerLevelUpgrades(tower);
        tower.AddUpdateBonus();
        tower.Update(s);
    }
    towerBlockers.clear();
    towerDebuffers.clear();
    // Until the enemies move only a teleported flyer changes its place, and
    // it clears the grid.
    for (size_t i = 0; i < units.size(); ++i) units[i]->UpdateModifiers(s);
    unitGrid.Clear();
    for (size_t i = 0; i < units.size(); ++i) units[i]->Update(s);

    for (size_t i = 0; i < bullets.size(); ++i) bullets[i]->Update(s);
    for (const auto& bullet : bullets)
        if (!bullet->alive && bullet->tower && bullet->tower->state == TDTower::HoldingLob) {
            bullet->tower->state = TDTower::Idle;
            bullet->tower->animTime = 0.0f;
        }
    EraseIf(bullets, [](const auto& b) { return !b->alive; });
    EraseAt(fieldModifiers, mEndedFieldModifiers);

    UpdateWaves(s);
    for (const auto& unit : units) unit->slow = 0.0f;
    simulatedTime += s;
}

void TDMap::UpdateDrops(float dt)
{
    for (const auto& drop : drops) drop->Update(dt);
    EraseIf(drops, [](const auto& d) { return !d->alive; });
    for (const auto& drop : drops)
        if (drop->state == TDCrystal::Lying && drop->timer > 5.0f) {
            drop->Collect();
            Events().TutorialEvent("gem_collected");
            economy.AddGems(1);
        }
}

// ---------------------------------------------------------------- waves

const TDPoint* TDMap::SpawnerPoint(int spawner) const
{
    return spawner == -1 ? level.SpawnPoint() : level.FindPoint(spawner);
}

void TDMap::UpdateWaves(float dt)
{
    waveClock += dt;
    if (waveClock >= hintHideTime) hintSpawners.clear();

    RemoveInactiveUnits();
    if (mScreenState != Playing) return;

    if (!activeWaves.empty()) {
        for (TDWaveProto* wave : activeWaves) UpdateWave(*wave, dt);
        const bool finished = std::all_of(activeWaves.begin(), activeWaves.end(), [](auto* w) { return w->IsFinished(); });
        if (finished) {
            waveClock = 0.0f;
            activeWaves.clear();
            Events().TutorialEvent("wave_vanish_" + std::to_string(currentWave + 1));
            ++currentWave;
            ++completedWaves;
        }
        return;
    }
    StartNextWaves();
}

void TDMap::StartNextWaves()
{
    const int count = static_cast<int>(level.waves.size());
    while (currentWave < count && level.waves[static_cast<size_t>(currentWave)]->linked != -1) ++currentWave;
    if (currentWave >= count) {
        // A level that never loaded, has no wave, or whose waves brought no
        // enemy onto the field was never played, and has nothing to win.
        if (levelLoaded && enteredEnemies > 0) {
            Victory();
        } else if (levelLoaded && !unplayable) {
            unplayable = true;
            KV_LOG(u"level %s has no wave that brings an enemy onto the field; it cannot be won\n") << levelPath;
        }
        return;
    }
    TDWaveProto& first = *level.waves[static_cast<size_t>(currentWave)];
    first.started = 1;
    activeWaves.push_back(&first);
    for (const auto& wave : level.waves)
        if (wave->linked == currentWave && wave.get() != &first) {
            wave->started = 1;
            activeWaves.push_back(wave.get());
        }
    hintSpawners.clear();
    hintHideTime = activeWaves.front()->FirstSpawnTime();
    for (TDWaveProto* wave : activeWaves) {
        hintHideTime = std::min(hintHideTime, wave->FirstSpawnTime());
        if (const TDPoint* at = SpawnerPoint(wave->spawner)) hintSpawners.push_back(at->id);
    }
    Events().OnWaveStarted(currentWave);
}

void TDMap::UpdateWave(TDWaveProto& wave, float dt)
{
    wave.time += dt;
    if (wave.started != 1) return;
    if (wave.time < 1.0f) Events().TutorialEvent("wave_1_spawned_0");
    // Index loop: spawning a unit never appends to its wave, but carriers
    // and portals of other units may.
    for (size_t i = 0; i < wave.entries.size(); ++i) {
        TDSpawnEntry& entry = *wave.entries[i];
        if (entry.spawned || wave.time < entry.SpawnTime(wave.scale, wave.timeout)) continue;
        entry.spawned = true;
        const TDPoint* at = SpawnerPoint(wave.spawner);
        if (!at) {
            KV_LOG(u"wave spawner %d names no point; its enemy is skipped\n") << wave.spawner;
            entry.state = TDSpawnEntry::Escaped;
            ++skippedEnemies;
            continue;
        }
        SpawnUnit(entry, *at);
        ++wave.spawnCount;
        if (wave.spawnCount == 2) Events().TutorialEvent("wave_1_spawned_2");
        if (wave.spawnCount == 9) Events().TutorialEvent("wave_1_spawned_10");
    }
}

TDUnit* TDMap::SpawnUnit(TDSpawnEntry& entry, const TDPoint& at, const TDRoutePlace* place)
{
    entry.spawned = true;
    const TDProto* base = FindProto(entry.id);
    if (!base) {
        KV_LOG(u"enemy type %d is not in the units sheet; it is skipped\n") << entry.id;
        entry.state = TDSpawnEntry::Escaped;
        ++skippedEnemies;
        return nullptr;
    }
    entry.state = TDSpawnEntry::Spawned;
    // Enemies that others release come on top of the waves' own: the lists
    // that follow the crowd grow with it here, as it grows, rather than in
    // the frames that next fill them.
    if (units.size() >= crowdRoom) MakeCrowdRoom(units.size() + units.size() / 2 + 16);
    units.push_back(std::make_unique<TDUnit>(*this, entry, *base, at, unitSerial++));
    TDUnit& unit = *units.back();
    const TDProto& row = unit.Proto();
    if (row.haste_buff) unit.Attach(std::make_unique<HasteAreaModifier>(*this, row.cooldown));
    if (row.invisibleArea) unit.Attach(std::make_unique<InvisibleAreaModifier>(*this, row.cooldown));
    if (row.invisible) unit.Attach(std::make_unique<InvisibleModifier>(*this, row.cooldown));
    if (row.regen) unit.Attach(std::make_unique<RegenModifier>(*this, row.cooldown));
    if (row.healer) unit.Attach(std::make_unique<HealerModifier>(*this, row.cooldown));
    if (row.summon) unit.Attach(std::make_unique<ShamanModifier>(*this, row.cooldown * (1.0f + Random())));

    const TDPoint* goal = level.GoalPoint();
    std::span<const int> route;
    if (goal) route = geometry.Route(level, at.id, goal->id, row.straight);
    if (route.size() < 2) {
        KV_LOG(u"enemy %d at point %d has no route to the goal; it is removed\n") << entry.id << at.id;
        unit.active = false;
        unit.discarded = true;
        ++skippedEnemies;
    } else {
        ++enteredEnemies;
    }
    // A released enemy keeps its own route from the point only for its side
    // of the field: it walks on along the one it takes over.
    if (!place)
        unit.SetRoute(route);
    else if (route.size() >= 2)
        unit.EnterAt(at.id);
    Events().OnEnemySpawned(unit);
    if (place) unit.TakeRoutePlace(*place);
    return &unit;
}

void TDMap::RemoveInactiveUnits()
{
    for (size_t i = 0; i < units.size(); ++i) {
        TDUnit& unit = *units[i];
        if (unit.active) continue;
        if (unit.leaked || unit.discarded) {
            unit.spawn->state = TDSpawnEntry::Escaped;
        } else {
            unit.spawn->state = TDSpawnEntry::Killed;
            TDWaveProto* wave = unit.spawn->wave;
            // Paid once: enemies that portals add later do not pay it again.
            if (wave && !wave->wipePaid && wave->IsWiped()) {
                wave->wipePaid = true;
                AddGold(wave->wipeAward, "wipe");
            }
            RollDrop(unit);
        }
        ReleaseUnit(unit);
    }
    EraseIf(units, [](const auto& u) { return !u->active; });
}

void TDMap::ReleaseUnit(TDUnit& unit)
{
    Events().StopEffects(&unit);
    if (focusedEnemy == &unit) focusedEnemy = nullptr;
    for (const auto& bullet : bullets) {
        if (bullet->target == &unit) bullet->target = nullptr;
        if (auto* spell = dynamic_cast<TDSpell*>(bullet.get())) spell->Forget(&unit);
    }
    for (const auto& tower : towers)
        if (tower->target == &unit) tower->target = nullptr;
}

void TDMap::RollDrop(const TDUnit& unit)
{
    float chance = unit.Proto().dropChance / 100.0f;
    if (dropChanceOverride == 1.0f) chance = 2.0f;
    if (Random() > chance) return;
    drops.push_back(std::make_unique<TDCrystal>(unit.x, unit.y, dropChanceOverride == 1.0f));
    Events().TutorialEvent("gem_dropped");
}

bool TDMap::ForceWave(float x, float y)
{
    if (mScreenState != Playing || hintSpawners.empty()) return false;
    Events().TutorialEvent("wave_forced");
    Events().PlaySound("simple");
    const int bonus = static_cast<int>((hintHideTime - waveClock) * 2.0f);
    AddGold(bonus, "force");
    waveClock = hintHideTime;
    for (TDWaveProto* wave : activeWaves) wave->time = hintHideTime;
    AddLabel(x, y, 4).text = u"+ " + Wide(std::to_string(bonus));
    hintSpawners.clear();
    return true;
}

// ---------------------------------------------------------------- health and result

void TDMap::Leak(TDUnit& unit)
{
    unit.active = false;
    unit.leaked = true;
    Events().StartEffect({.name = "damage_h", .x = unit.x, .y = unit.y});
    const float damage = unit.Proto().strength;
    ++economy.leaks;
    economy.damageTaken += static_cast<int>(damage);
    Events().OnEnemyLeaked(unit, damage);
    if (health != 0.0f) {
        health -= damage;
        if (health <= 0.0f) {
            health = 0.0f;
            Defeat();
        }
    }
}

void TDMap::Victory()
{
    Finish(true);
}

void TDMap::Defeat()
{
    // A defeat scores with no health left even when it comes early (the
    // debugging key): no stars, no life bonus, no gems for stars.
    if (mScreenState == Playing) health = 0.0f;
    Finish(false);
}

void TDMap::Finish(bool victory)
{
    if (mScreenState != Playing) return;
    gameSpeed = 0.0f;
    resultKind = victory ? 2 : 1;
    int lying = 0;
    for (const auto& drop : drops)
        if (drop->state != TDCrystal::Collected) ++lying;
    if (lying > 0) economy.AddGems(lying);
    drops.clear();
    SetScreenState(victory ? Won : Lost);
    Events().StopMusic();
    Events().PlaySound(victory ? "winSound" : "loseSound");
    ComputeResult(victory);
    Events().OnLevelResult(victory);
    if (mHUD) mHUD->ShowLevelResult();
}

void TDMap::ComputeResult(bool victory)
{
    TDProfile* profile = services.profile;
    TDLevelOutcome& out = outcome;
    out = TDLevelOutcome();
    out.stars = victory ? TDScoring::Stars(health, startHealth) : 0;
    TDLevelResult stored;
    if (profile) stored = profile->GetLevelResult(episode, levelIndex, mode);
    out.previousStars = stored.stars;
    out.starGems = TDScoring::GemsForStars(out.previousStars, out.stars);
    // Counted on the records stored before this play.
    if (profile && services.episodes && tdprogress::TakeEpisodeBonus(*services.episodes, *profile, episode))
        out.episodeBonus = tdprogress::kEpisodeBonusGems;
    stars = out.stars;
    gemsAwarded = out.starGems + out.episodeBonus;
    if (gemsAwarded > 0) economy.AddGems(gemsAwarded);

    TDLevelResult record;
    record.kills = economy.killScore;
    record.combo = economy.comboTotal;
    record.healthBonus = static_cast<int>(health * 100.0f);
    record.stars = out.stars;
    record.gems = 0;   // the gems went to the balance as they came
    record.mode = mode;
    out.healthBonus = record.healthBonus;
    out.score = record.kills + record.healthBonus;
    out.bestScore = stored.high < out.score ? out.score : stored.high;
    if (profile) {
        out.stored = profile->StoreLevelResult(episode, levelIndex, mode, record);
        if (!out.stored) KV_LOG(u"the result of level %s could not be written to the profile\n") << levelPath;
    }
}

// ---------------------------------------------------------------- commands

void TDMap::ReorderTowers()
{
    std::stable_partition(towers.begin(), towers.end(), [](const auto& t) { return t->base && t->TierRow().boostTower; });
}

TDTower* TDMap::BuildTower(int protoId, int spotIndex)
{
    // Once the level has its result the field is closed to the player.
    if (resultKind != 0) return nullptr;
    if (spotIndex < 0 || static_cast<size_t>(spotIndex) >= level.spots.size()) return nullptr;
    const TDProto* row = FindProto(protoId);
    if (!row || !IsAvailable(protoId)) return nullptr;
    return PlaceTower(*row, spotIndex);
}

TDTower* TDMap::PlaceTower(const TDProto& row, int spotIndex)
{
    TDSpot& spot = level.spots[static_cast<size_t>(spotIndex)];
    if (!spot.available || !spot.shown) return nullptr;
    const float price = UpgradedCopy(row)->cost;
    if (price > economy.gold) return nullptr;
    economy.SpendGold(static_cast<int>(price));
    spot.shown = false;
    towers.push_back(std::make_unique<TDTower>(*this, spotIndex, spot.x, spot.y));
    TDTower* tower = towers.back().get();
    // Room for the projectiles of all towers in flight at once.
    constexpr size_t kShotsPerTower = 8;
    bullets.reserve(towers.size() * kShotsPerTower);
    TDBlockPool::Reserve(sizeof(TDBullet), towers.size() * kShotsPerTower);
    tower->SetType(row);
    Events().PlaySound("buildTower");
    Events().StartEffect({.name = "build", .x = tower->x, .y = tower->y, .kind = TDEffectKind::OneShot});
    Events().OnTowerBuilt(*tower, spotIndex);
    Events().TutorialEvent("tower_built");
    return tower;
}

bool TDMap::BuySpot(int spotIndex)
{
    if (resultKind != 0) return false;
    if (spotIndex < 0 || static_cast<size_t>(spotIndex) >= level.spots.size()) return false;
    TDSpot& spot = level.spots[static_cast<size_t>(spotIndex)];
    if (spot.available || economy.gold < spot.goldCost || economy.gems < spot.realCost) return false;
    Events().TutorialEvent("buildspot_bought");
    economy.SpendGold(spot.goldCost);
    economy.SpendGems(spot.realCost);
    spot.available = true;
    if (services.profile) services.profile->AddOwnedSpot("#" + std::to_string(spotIndex), episode, levelIndex);
    Events().PlaySound("buySpot");
    return true;
}

float TDMap::TierPrice(const TDTower& tower, int tier) const
{
    std::vector<std::unique_ptr<TDProto>> offers;
    for (const auto& child : tower.Base().children)
        if (child->require >= tower.tier && IsAvailable(child->id)) offers.push_back(UpgradedCopy(*child));
    const TDProto* row = nullptr;
    for (const auto& offer : offers)
        if (offer->levelid == tier) {
            row = offer.get();
            break;
        }
    // Follow the "require" chain down to the current tier; a chain longer
    // than the offer list loops.
    float price = 0.0f;
    for (size_t steps = 0; row; ++steps) {
        if (steps > offers.size()) return -1.0f;
        price += row->cost;
        if (row->require == tower.tier) return price;
        const TDProto* next = nullptr;
        for (const auto& offer : offers)
            if (offer->levelid == row->require) {
                next = offer.get();
                break;
            }
        row = next;
    }
    return -1.0f;
}

bool TDMap::UpgradeTier(TDTower& tower, int tier)
{
    if (resultKind != 0) return false;
    if (!tower.TierRow(tier)) return false;
    const float price = TierPrice(tower, tier);
    if (price < 0.0f || price > economy.gold) return false;
    economy.SpendGold(static_cast<int>(std::floor(price)));
    ShowUpgradeInfo(tower, tower.TierRow(), *tower.TierRow(tier));
    tower.tier = tier;
    tower.animTime = 0.0f;
    tower.state = TDTower::Idle;
    tower.target = nullptr;
    tower.SetupModifiers();
    Events().StartEffect({.name = "upgrade", .x = tower.x, .y = tower.y + 15.0f, .kind = TDEffectKind::OneShot});
    Events().PlaySound("upgradeTower");
    Events().OnTowerUpgraded(tower);
    Events().TutorialEvent("tower_upgraded");
    return true;
}

void TDMap::ShowUpgradeInfo(const TDTower& tower, const TDProto& oldRow, const TDProto& newRow)
{
    // One line per value the tier changes; a change from 0 has no percentage
    // and is left out.
    std::u16string text;
    auto line = [&](const char16_t* key, bool shown, float from, float to) {
        if (!shown) return;
        if (!text.empty()) text += u'\n';
        text += FillNumber(Localize(key), PercentChange(from, to));
    };
    line(u"towerUpgradeInfoRange", newRow.r != oldRow.r && oldRow.r != 0.0f, oldRow.r, newRow.r);
    line(u"towerUpgradeInfoDamage", newRow.strength != oldRow.strength && oldRow.strength > 0.0f, oldRow.strength,
         newRow.strength);
    // Rate of fire grows as the reload time shrinks.
    line(u"towerUpgradeInfoRof", newRow.cooldown != oldRow.cooldown && newRow.cooldown != 0.0f, newRow.cooldown,
         oldRow.cooldown);
    line(u"towerUpgradeInfoIncome", newRow.goldIncome != oldRow.goldIncome && oldRow.goldIncome != 0,
         static_cast<float>(oldRow.goldIncome), static_cast<float>(newRow.goldIncome));
    if (text.empty()) return;
    TDLabel& label = AddLabel(tower.x, tower.y - 30.0f, 5);
    label.text = text;
    label.duration = 2.5f;
}

bool TDMap::BuyTierUpdate(TDTower& tower)
{
    if (resultKind != 0) return false;
    const float price = tower.TierRow().tierCost;
    if (economy.gold < price) return false;
    economy.SpendGold(static_cast<int>(price));
    ++tower.tierUpdateCount;
    tower.animTime = 0.0f;
    tower.state = TDTower::Idle;
    Events().OnTowerUpgraded(tower);
    return true;
}

bool TDMap::ChooseTowerItem(TDTower& tower, int tier)
{
    if (tower.Base().tierUpdates > tower.tierUpdateCount) return BuyTierUpdate(tower);
    // The bought updates are given up only when the upgrade goes through.
    if (!UpgradeTier(tower, tier)) return false;
    tower.tierUpdateCount = 0;
    return true;
}

std::unique_ptr<TDContextMenu> TDMap::MenuForSpot(int spotIndex, bool quiet)
{
    if (spotIndex < 0 || static_cast<size_t>(spotIndex) >= level.spots.size()) return nullptr;
    auto menu = std::make_unique<TDContextMenu>(*this, quiet);
    for (const auto& tower : towers)
        if (tower->spotIndex == spotIndex) {
            menu->OpenTower(*tower);
            return menu;
        }
    if (level.spots[static_cast<size_t>(spotIndex)].available) menu->OpenBuild(spotIndex);
    else menu->OpenPurchase(spotIndex);
    return menu;
}

bool TDMap::ActOnOffer(const TDContextMenu& menu, int value)
{
    const TDContextMenuItem* item = menu.FindValue(value);
    if (!item) return false;
    switch (menu.kind) {
    case TDContextMenu::Build: return BuildTower(value, menu.spotIndex) != nullptr;
    case TDContextMenu::SpotPurchase: return BuySpot(menu.spotIndex);
    case TDContextMenu::TowerTiers:
    case TDContextMenu::TowerUpdate:
        if (!menu.tower) return false;
        if (value == 0) {
            if (resultKind != 0) return false;
            SellTower(*menu.tower);
            return true;
        }
        return ChooseTowerItem(*menu.tower, value);
    default: return false;
    }
}

void TDMap::SellTower(TDTower& tower)
{
    if (resultKind != 0) return;
    if (contextMenu && contextMenu->tower == &tower) contextMenu->tower = nullptr;
    const TDProto& row = tower.TierRow();
    int value = static_cast<int>(row.cost);
    if (&row != &tower.Base()) value += static_cast<int>(tower.Base().cost);
    const int refund = static_cast<int>(std::floor(value * 0.5));
    AddGold(refund, "sell");
    Events().OnTowerSold(tower, refund);

    EraseIf(bullets, [&tower](const auto& b) { return b->tower == &tower; });
    for (const auto& unit : units)
        for (const auto& modifier : unit->modifiers) modifier->OnTowerRemoved(&tower);
    for (const auto& modifier : fieldModifiers) modifier->OnTowerRemoved(&tower);
    if (tower.beam && tower.target && !tower.target->IsDying()) {
        tower.target->state = TDUnit::Walking;
        tower.beam = false;
    }
    Events().StartEffect({.name = "build", .x = tower.x, .y = tower.y, .kind = TDEffectKind::OneShot});
    Events().StopEffects(&tower);
    Events().PlaySound("sellTower");
    level.spots[static_cast<size_t>(tower.spotIndex)].shown = true;
    EraseIf(towers, [&tower](const auto& t) { return t.get() == &tower; });
}

void TDMap::ClearSpellCooldowns()
{
    for (TDSpellSlot& slot : spellSlots) {
        slot.cooling = false;
        slot.cooldown = 0.0f;
    }
}

bool TDMap::CastSpell(int key, float x, float y)
{
    if (mScreenState != Playing) return false;
    const auto slot = std::find_if(spellSlots.begin(), spellSlots.end(), [key](const auto& s) { return s.key == key; });
    if (slot == spellSlots.end() || slot->cooling || (key == 4 && towers.empty())) return false;
    const TDProto* row = FindProto(slot->protoId);
    if (!row) return false;
    const std::unique_ptr<TDProto> p = UpgradedCopy(*row);

    char sound[32];
    std::snprintf(sound, sizeof sound, "spell%d", key);
    Events().PlaySound(sound);
    bullets.push_back(std::make_unique<TDSpell>(*this, slot->protoId, x, y));

    if (p->firesplash) {
        auto area = std::make_unique<FireSplashModifier>(*this, p->strength, p->speed, nullptr);
        area->SetArea(x, y, p->r);
        AddFieldModifier(std::move(area));
    }
    if (p->splash) {
        TDModifier area(*this, "", 0.0f, -1.0f, nullptr);
        area.SetArea(x, y, p->r);
        auto* spell = static_cast<TDSpell*>(bullets.back().get());
        for (size_t i = 0; i < units.size(); ++i)
            if (area.InArea(*units[i])) {
                units[i]->TakeDamage(p->strength);
                spell->hitUnits.push_back(units[i].get());
            }
    }
    if (p->hold) {
        auto area = std::make_unique<MapImpassableArea>(*this, p->speed);
        area->SetArea(x, y, p->r);
        AddFieldModifier(std::move(area));
    }
    if (p->dot) {
        auto area = std::make_unique<DotModifierArea>(*this, p->strength, p->speed);
        area->SetArea(x, y, p->r);
        AddFieldModifier(std::move(area));
    }
    // The cast effects play faster when upgrades shorten the spell.
    const float rate = p->speed > 0.0f ? row->speed / p->speed : 1.0f;
    if (p->boostTower) {
        auto boost = std::make_unique<TowersBoost>(*this, p->strength / 100.0f, p->speed);
        boost->effectRate = rate;
        AddFieldModifier(std::move(boost));
    }
    if (!p->onAmmo.empty()) Events().StartEffect({.name = p->onAmmo, .x = x, .y = y, .rate = rate});
    if (!row->psd.empty()) {
        // The two scattered blasts take their places from the game's sequence
        // whether or not the sprite set is loaded, so that a headless battle
        // draws the same numbers as a windowed one.
        TDEffectRequest blast{.name = "td/" + row->psd, .x = x, .y = y, .kind = TDEffectKind::Sprite,
                              .fps = static_cast<float>(static_cast<int>(row->fps))};
        Events().StartEffect(blast);
        for (int i = 0; i < 2; ++i) {
            const float angle = Random() * 360.0f * 3.1415927f / 180.0f;
            const float distance = 25.0f + Random() * 25.0f;
            blast.x = x + std::cos(angle) * distance;
            blast.y = y + std::sin(angle) * distance;
            blast.delay = i == 0 ? 0.5f : 0.75f;
            Events().StartEffect(blast);
        }
    }
    slot->cooling = true;
    slot->cooldown = p->cooldown;
    if (selectedSpell == key) selectedSpell = -1;
    Events().OnSpellCast(key, x, y);
    Events().TutorialEvent("spell_casted");
    return true;
}

void TDMap::SetGameSpeed(float speed)
{
    if (mScreenState == Playing && (speed == 0.0f || speed == 1.0f || speed == 2.0f)) gameSpeed = speed;
}

bool TDMap::CollectDropAt(float x, float y)
{
    for (const auto& drop : drops) {
        if (drop->state != TDCrystal::Lying) continue;
        float px = 0.0f, py = 0.0f;
        drop->Position(px, py);
        if ((px - x) * (px - x) + (py - y) * (py - y) < 1200.0f) {
            economy.AddGems(1);
            drop->Collect();
            Events().TutorialEvent("gem_collected");
            return true;
        }
    }
    return false;
}

void TDMap::AddBullet(std::unique_ptr<TDBullet> bullet)
{
    const TDProto* ammo = bullet->ammo;
    if (ammo && !ammo->onFire.empty())
        Events().StartEffect({.name = ammo->onFire, .x = bullet->x, .y = bullet->y, .kind = TDEffectKind::Field,
                              .directed = true, .direction = bullet->tower ? bullet->tower->angle - 180.0f : 0.0f});
    // The trail travels with the projectile; a trailing "\r" of the sheet is no part of its name.
    std::string trail = ammo ? ammo->onAmmo : std::string();
    if (!trail.empty() && trail.back() == '\r') trail.pop_back();
    Events().StartEffect({.name = trail, .x = bullet->x, .y = bullet->y, .kind = TDEffectKind::Trail, .owner = bullet.get()});
    bullets.push_back(std::move(bullet));
}

void TDMap::AddFieldModifier(std::unique_ptr<TDModifier> modifier)
{
    fieldModifiers.push_back(std::move(modifier));
}
