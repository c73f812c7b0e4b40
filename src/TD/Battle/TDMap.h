#pragma once
#include "TD/Battle/TDBullet.h"
#include "TD/Battle/TDBurnSweep.h"
#include "TD/Battle/TDContextMenu.h"
#include "TD/Battle/TDCrystal.h"
#include "TD/Battle/TDEconomy.h"
#include "TD/Battle/TDLevel.h"
#include "TD/Battle/TDModifier.h"
#include "TD/Battle/TDPathGeometry.h"
#include "TD/Battle/TDSpellSlot.h"
#include "TD/Battle/TDTower.h"
#include "TD/Battle/TDUnit.h"
#include "TD/Battle/TDUnitGrid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class HUD;
struct HUDServices;
class TDBattleEvents;
class TDEpisodeTable;
class TDProfile;
class TDProtoTable;
class TDUnlockTable;
class TDUpgrades;

// What the battlefield needs from outside the simulation. Hooks left empty
// mean: no upgrades bought, everything unlocked, no profile.
struct TDBattleServices {
    const TDProtoTable* protos = nullptr;
    // Reads a file below the data root; false when it is missing.
    std::function<bool(const std::u16string& path, std::string& out)> readFile;
    // Reloads the data sheets (the rows of `protos` and the map's spell
    // rows) at every level start, after the previous level's actors are gone.
    std::function<void(TDMap& map)> reloadSheets;
    std::function<void(const TDMap& map, TDProto& row)> applyTowerUpgrades;
    // Adds the level upgrades of a built tower to its frame bonus.
    std::function<void(TDTower& tower)> applyTowerLevelUpgrades;
    // Whether a tower or spell id may be used on the map's current level.
    std::function<bool(const TDMap& map, int protoId)> isAvailable;
    // The ids the current level announces as new when it starts (an empty
    // list: the level-name banner). Empty hook: a level starts unannounced.
    std::function<std::vector<int>(const TDMap& map)> newUnlocks;
    // Sets the health, budget and reward bonuses from the bought global upgrades.
    std::function<void(TDMap& map)> applyGlobalUpgrades;
    // The shown text of a string key; empty shows the key itself.
    std::function<std::u16string(const std::u16string& key)> localize;
    // The player's profile: its gem balance follows every gem change, its
    // stored record decides the gems for stars, and the result is stored in
    // it. Null: no profile (gems start at 0, every star is new).
    TDProfile* profile = nullptr;
    // The episode table the episode bonus counts the levels of; null: no bonus.
    const TDEpisodeTable* episodes = nullptr;
    // The upgrades the shop sells and the table that tells which of them the
    // player's progress offers; null: an empty shop.
    const TDUpgrades* upgrades = nullptr;
    const TDUnlockTable* unlocks = nullptr;
    TDBattleEvents* events = nullptr;
    // Lanes kept across levels (null: each level computes its own).
    TDLaneCache* lanes = nullptr;
    // Lanes are built when an enemy first walks their link instead of all at
    // the level start. The game prepares them at the start so that no frame
    // of play stalls on one; a headless player has no frame to keep smooth,
    // and most prepared lanes are never walked in a given play.
    bool lanesOnDemand = false;
};

// What the battlefield tells the tutorial besides its events, and when it
// lets it see the pointer. The game sets the hooks; empty ones are skipped.
struct TDTutorialHooks {
    // A level starts or restarts (episode and level from 0).
    std::function<void(int episode, int level)> levelStart;
    // The pointer moved or was pressed there.
    std::function<void(float x, float y)> pointerMove;
    // The pointer was released there; true when the tutorial took the click.
    std::function<bool(float x, float y)> pointerUp;
    // The in-game menu covers the level, leaves it, or the level is left.
    std::function<void()> suspendVisuals, resumeVisuals, hideVisuals;
};

// What the end of a level earned and stored.
struct TDLevelOutcome {
    int stars = 0;
    int previousStars = 0;   // of the stored record before this play
    int starGems = 0;        // for the stars newly reached
    int episodeBonus = 0;    // 100 once every normal level of the episode has a star
    int healthBonus = 0;     // (int)(health x 100)
    int score = 0;           // kill score + health bonus
    int bestScore = 0;       // the score shown as the best: the stored best or this one when higher
    bool stored = false;     // written into the profile
};

// The battlefield: one level in play with its enemies, towers, projectiles,
// modifiers, drops, money and result. It runs without any renderer; drawing
// reads its state and never changes it.
class TDMap {
public:
    // Screen states: which screen input is meant for and which screen the
    // command handler answers.
    enum Screen {
        BeforeFirstLevel = -1, Playing = 0, Won = 1, Lost = 2, Loading = 3,
        Paused = 4,   // under the in-game menu
        EpisodeList = 5, LevelList = 6, MainMenu = 7, Shop = 8,
        Notice = 10, UnlockMessage = 11, Splash = 12, Intro = 121,
        ProfileList = 13, NameEntryNew = 14, NameEntryRename = 15,
        ModalMessage = 16, ShopResetConfirm = 26
    };

    explicit TDMap(TDBattleServices services);
    ~TDMap();

    // The screens over the field. The game creates them once; the headless
    // simulation runs without.
    void CreateHUD(const HUDServices& hudServices);
    HUD* GetHUD() const { return mHUD.get(); }

    int ScreenState() const { return mScreenState; }
    // Changes the screen state; every change is logged, so a session can be
    // followed through its screens.
    void SetScreenState(int state);

    // Pointer and keys from the root board, in design-area units.
    void OnMouseMove(float x, float y);
    void OnMouseDown(float x, float y);
    // The pointer was released: the screen command handler first, then the
    // top window.
    void OnClick(float x, float y);
    void OnMouseWheel(int delta);
    // A character goes to the screens; while playing with the debugging
    // keys on, it may also be one of them.
    void OnChar(char16_t character);
    void OnKeyDown(int key);

    // Starts the level at this address; false when its file is missing or
    // broken (the field stays empty and the level cannot be won).
    bool LoadLevel(int mode, int episode, int level);
    // Restarts the current level.
    bool StartLevel();
    // What a confirmed message box asked for from the in-game menu: "restart"
    // the level, leave it for the main menu ("mmenu") or the level list
    // ("levels"). Any other command does nothing.
    void ExecuteConfirmedCommand(const std::u16string& command);
    // Starts a level from a file's text (tests, tools).
    bool StartLevelFromText(std::string_view text, const std::string& cacheBytes = {});

    // One battlefield frame with the raw frame time (the field runs with
    // dt x game speed).
    void Update(float dt);

    // The menu a click on this spot opens: the tower's when one stands on it,
    // else building or buying the spot; null for no such spot. `quiet`: no
    // sound and no tutorial event (the simulation asks without a click).
    std::unique_ptr<TDContextMenu> MenuForSpot(int spotIndex, bool quiet);
    // The field's command rules: acts on the choice `value` of the menu's
    // offers as the player's press on it does (build, buy the spot, buy an
    // update, upgrade to a tier, sell; -1 none). A value the menu does not
    // offer does nothing. False when nothing was done.
    bool ActOnOffer(const TDContextMenu& menu, int value);

    // Player commands on the field. Each returns whether it acted; none acts
    // once the level has its result.
    TDTower* BuildTower(int protoId, int spotIndex);
    bool BuySpot(int spotIndex);
    bool UpgradeTier(TDTower& tower, int tier);
    bool BuyTierUpdate(TDTower& tower);
    // The tower menu's choice: buys an update while the tier allows more,
    // otherwise upgrades to `tier` (the update count resets only when the
    // upgrade went through).
    bool ChooseTowerItem(TDTower& tower, int tier);
    void SellTower(TDTower& tower);
    bool CastSpell(int key, float x, float y);
    // Every spell is ready again.
    void ClearSpellCooldowns();
    bool ForceWave(float x, float y);
    void SetGameSpeed(float speed);
    // While playing: pauses and opens the in-game menu over the field.
    void PauseWithMenu();
    bool CollectDropAt(float x, float y);

    // Price of moving a tower to `tier`: the tier's upgraded cost plus the
    // costs of the tiers it skips along its "require" chain; -1 when the tier
    // is not offered (missing, locked, below the current tier or a chain
    // that loops or breaks).
    float TierPrice(const TDTower& tower, int tier) const;

    // Services for the actors.
    const TDProto* FindProto(int id) const;
    std::unique_ptr<TDProto> UpgradedCopy(const TDProto& row) const;
    // The same values in a copy the map keeps, overwritten by the next call:
    // for rows read while the field runs (gold income), where a fresh copy
    // would cost allocations every time.
    const TDProto& UpgradedRow(const TDProto& row);
    bool IsAvailable(int protoId) const;
    TDBattleEvents& Events() const { return *mEvents; }
    // The localized text of a string key (the key itself without strings).
    std::u16string Localize(const std::u16string& key) const;
    // The music track of an episode's levels.
    static std::string MusicPath(int episode);
    const TDPoint* FindPoint(int id) const { return level.FindPoint(id); }
    const TDPoint* GoalPoint() const { return level.GoalPoint(); }
    int LinkBetween(int a, int b) const;
    float LinkLength(int a, int b) const;
    const TDPolyline* Lane(int linkIndex, int offset);
    // Places a new enemy of the entry at the point, on its route to the goal;
    // one released by another enemy then takes over that one's `place`.
    TDUnit* SpawnUnit(TDSpawnEntry& entry, const TDPoint& at, const TDRoutePlace* place = nullptr);
    // Enemies the lists that follow the crowd have room for: those of the
    // level's waves when it starts, and more as enemies that others release
    // come on top, so that the lists do not ask the heap while they fill.
    size_t crowdRoom = 0;
    TDUnit* SpawnUnit(TDSpawnEntry& entry, const TDPoint& at, const TDRoutePlace& place) { return SpawnUnit(entry, at, &place); }
    void AddKillGold(int reward, float x, float y) { economy.AddKillGold(reward, x, y); }
    void AddGold(int amount, const char* reason) { economy.AddGold(amount, reason); }
    void Leak(TDUnit& unit);
    void AddBullet(std::unique_ptr<TDBullet> bullet);
    void AddFieldModifier(std::unique_ptr<TDModifier> modifier);
    TDLabel& AddLabel(float x, float y, int kind) { return economy.AddLabel(x, y, kind); }
    void Victory();
    void Defeat();

    TDBattleServices services;
    int mode = 1, episode = 0, levelIndex = 0;
    std::u16string levelPath;
    TDLevel level;
    bool levelLoaded = false;
    TDPathGeometry geometry;
    TDEconomy economy;
    float health = 0.0f, startHealth = 0.0f;
    int healthBonus = 0;
    float budgetBonus = 0.0f;
    float rewardBonus = 0.0f;
    float dropChanceOverride = 0.0f;
    int modalReturnState = -1;   // the screen a modal message returns to
    // Where a name entry was opened from: "mmenu" (play), "shop", or empty (the profile list).
    std::string nameEntryOrigin;
    // Where the shop's "back" leads: "mmenu", "episodes", "levels"; "game"
    // when the level result opened it (its "return" is used instead).
    std::string shopReturnTarget;
    // What the shop's "return" does after a level result: 1 restarts the
    // level, 2 goes on to the next one, -1 nothing.
    int afterShopAction = -1;
    float gameSpeed = 0.0f;
    float fieldClock = 0.0f;
    float frameTime = 0.0f;
    double simulatedTime = 0.0;   // field time played; a double keeps long runs moving
    TDUnit* focusedEnemy = nullptr;
    int selectedSpell = -1;   // key of the selected spell button, -1 none
    bool cheatKeys = false;   // the debugging keys, switched on from the options dialog
    // Toggled by the debugging keys "1" to "3": 1 the wave schedule and
    // tower target lines, 3 areas and ranges (2 is free); the view draws them.
    bool debugFlags[4] = {false, false, false, false};
    // The open radial menu, at most one; discarded once closed or when the
    // screen leaves play.
    std::unique_ptr<TDContextMenu> contextMenu;
    // The only spot whose click opens a menu (the tutorial pins it); -1 any.
    int pinnedSpot = -1;
    TDTutorialHooks tutorialHooks;

    // Waves.
    std::vector<TDWaveProto*> activeWaves;
    int currentWave = 0;
    int completedWaves = 0;
    float waveClock = 0.0f;
    float hintHideTime = 0.0f;
    std::vector<int> hintSpawners;   // point ids of the shown hint frames

    std::vector<std::unique_ptr<TDUnit>> units;
    // This frame's enemies that block towers and those that slow them
    // (rare), so that towers need not scan every enemy for them.
    std::vector<TDTowerHindrance> towerBlockers, towerDebuffers;
    std::vector<std::unique_ptr<TDTower>> towers;
    std::vector<std::unique_ptr<TDBullet>> bullets;
    std::vector<std::unique_ptr<TDModifier>> fieldModifiers;
    // The enemies by cell while the field modifiers and the towers run
    // (nobody moves then), and the list their area queries fill.
    TDUnitGrid unitGrid;
    std::vector<size_t> nearbyUnits;
    // The burning ground that ticks while the field modifiers run burns at
    // the end of their pass, in one sweep.
    TDBurnSweep burns;
    std::vector<std::unique_ptr<TDCrystal>> drops;
    std::vector<TDSpellSheetRow> spellRows;   // the spells sheet, read by the owner
    std::vector<TDSpellSlot> spellSlots;
    int kills = 0;
    // Enemies of the waves that never reached the field (a spawner naming no
    // point, a unit id missing from the sheet, no route to the goal), and
    // those that did. A level is won only by playing it: when its waves are
    // over and none brought an enemy onto the field, it is unplayable.
    int skippedEnemies = 0;
    int enteredEnemies = 0;
    bool unplayable = false;
    int resultKind = 0;   // 2 victory, 1 defeat
    int stars = 0;
    int gemsAwarded = 0;     // stars and episode bonus
    TDLevelOutcome outcome;
    int unitSerial = 0;
    // Counts level starts, so that views can rebuild what they show of the field.
    int levelSerial = 0;

private:
    // The command handler: acts on the button or item under a released
    // pointer according to the screen state; false when it did not act.
    bool RunScreenCommand(float x, float y);
    bool CommandModal(const std::string& button);
    bool CommandSplash(const std::string& button);
    bool CommandMainMenu(const std::string& button);
    bool CommandEpisodeList(float x, float y);
    bool CommandLevelList(float x, float y);
    bool CommandShop(const std::string& button);
    bool CommandShopResetConfirm(const std::string& button);
    // Shows the loading picture and starts a level of the current episode.
    void StartChosenLevel(int mode, int level);
    bool CommandProfiles(const std::string& button);
    bool CommandNameEntry(const std::string& button);
    bool CommandPlaying(float x, float y);
    bool CommandPaused(const std::string& button);
    // The level result window's buttons.
    bool CommandResult(const std::string& button);
    bool CommandUnlock(const std::string& button);
    // A battle button of the HUD ("pause_btn", "play_btn", "speed_btn", their
    // lit twins, "ok"); false for any other name.
    bool CommandBattleButton(const std::string& button);
    // Selects or deselects the spell button under the pointer (`selected`
    // tells a new selection); true when the click ends there.
    bool CommandSpellButton(float x, float y, bool& selected);
    // A press on the field while playing: the wave hint, the enemy focus and
    // the open menu's choice; false when it went to none of them.
    bool PressOnField(float x, float y);
    bool PressOnMenu(float x, float y);
    // The debugging keys: overlays, cooldowns, gems, health, gold, result, reload.
    void RunDebugKey(char16_t character);
    // A click on a build spot or a tower opens, closes or drops the menu;
    // false when the click hit neither.
    bool ClickSpotOrTower(float x, float y);

    void ClearField();
    void ResetLevel();
    void StartMusic();
    void LoadGems();
    TDTower* PlaceTower(const TDProto& row, int spotIndex);
    void ShowUpgradeInfo(const TDTower& tower, const TDProto& oldRow, const TDProto& newRow);
    void ComputeResult(bool victory);
    void BuildSpellSlots();
    void ParseLevel(std::string_view text);
    void PlacePresetTowers();
    void ReserveForCrowd();
    // Room for so many enemies in every list that follows the crowd.
    void MakeCrowdRoom(size_t enemies);
    void BuildGeometry(const std::string& cacheBytes);
    void UpdateWaves(float dt);
    void UpdateWave(TDWaveProto& wave, float dt);
    void RemoveInactiveUnits();
    void StartNextWaves();
    void ReleaseUnit(TDUnit& unit);
    void RollDrop(const TDUnit& unit);
    void UpdateDrops(float dt);
    void Finish(bool victory);
    const TDPoint* SpawnerPoint(int spawner) const;
    void ReorderTowers();

    TDBattleEvents* mEvents;
    std::unique_ptr<TDBattleEvents> mNoEvents;
    std::vector<uint32_t> mEndedFieldModifiers;   // positions in fieldModifiers of those that ended this frame
    std::unique_ptr<TDProto> mUpgradedRow;
    int mScreenState = BeforeFirstLevel;
    std::unique_ptr<HUD> mHUD;
    friend class TDTower;
};
