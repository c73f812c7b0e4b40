/*
 * Plays one level headlessly on the real battlefield and reports the outcome. ParseSimCommands
 * turns a command file's text into commands sorted by time. TDSimRoot::Open mounts the data root's
 * pack, preloads sprite sets and reads the game data once, and each Play on that root then builds
 * a fresh TDMap. Play steps the map frame by frame and runs each command that has come due through
 * ExecuteSimCommand, which presses the spot menus like a player and, on refusal, asks WhyRefused
 * for the reason. The file manager, the sprite cache and the random counter are shared game-wide
 * state, so Open must come before Play, and Play puts the random counter back when it finishes.
 */
#include "TD/Battle/TDSimulation.h"

#include "Core/Base/Random.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "TD/Battle/TDBattleData.h"
#include "TD/Battle/TDBattleEvents.h"
#include "TD/Battle/TDBattleListener.h"
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDNumber.h"
#include "TD/Battle/TDResources.h"
#include "TD/Data/TDProto.h"
#include "TD/Progress/Profiles.h"
#include "TD/Progress/TDProfile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// Splits on runs of spaces, tabs and carriage returns, so a file with CRLF line ends or ragged
// spacing yields the same words; a blank line yields none.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Uses six significant digits, which keeps trace lines short: 0.5 prints as "0.5" and 1234567 as
// "1.23457e+06".
std::string Number(double value)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

// Writes one JSON line per battle event, stamped with the frame and the
// field's simulated time.
class TraceWriter : public TDBattleEvents {
public:
    // Holds a reference to the caller's map pointer rather than a copy, so the writer can be built
    // before the map exists and sees the map once the caller sets the pointer.
    TraceWriter(std::string& out, const TDMap*& map) : mOut(out), mMap(map) {}

    void OnWaveStarted(int index) override { Line("wave_started", "\"wave\":" + std::to_string(index)); }
    void OnEnemySpawned(const TDUnit& unit) override
    {
        Line("enemy_spawned", "\"enemy\":" + std::to_string(unit.serial) + ",\"type\":" + std::to_string(unit.spawn->id) +
                                  ",\"x\":" + Number(unit.x) + ",\"y\":" + Number(unit.y));
    }
    void OnEnemyKilled(const TDUnit& unit, int reward) override
    {
        Line("enemy_killed", "\"enemy\":" + std::to_string(unit.serial) + ",\"reward\":" + std::to_string(reward));
    }
    void OnEnemyLeaked(const TDUnit& unit, float damage) override
    {
        Line("enemy_leaked", "\"enemy\":" + std::to_string(unit.serial) + ",\"damage\":" + Number(damage));
    }
    void OnTowerBuilt(const TDTower& tower, int spot) override
    {
        Line("tower_built", "\"tower\":" + std::to_string(tower.Base().id) + ",\"spot\":" + std::to_string(spot));
    }
    void OnTowerSold(const TDTower& tower, int refund) override
    {
        Line("tower_sold", "\"spot\":" + std::to_string(tower.spotIndex) + ",\"refund\":" + std::to_string(refund));
    }
    void OnTowerUpgraded(const TDTower& tower) override
    {
        Line("tower_upgraded", "\"spot\":" + std::to_string(tower.spotIndex) + ",\"tier\":" + std::to_string(tower.tier) +
                                   ",\"updates\":" + std::to_string(tower.tierUpdateCount));
    }
    void OnShot(const TDTower& tower, const TDUnit& target) override
    {
        Line("shot", "\"spot\":" + std::to_string(tower.spotIndex) + ",\"enemy\":" + std::to_string(target.serial));
    }
    void OnGoldChanged(int gold, int delta, const char* reason) override
    {
        Line("gold", "\"gold\":" + std::to_string(gold) + ",\"delta\":" + std::to_string(delta) + ",\"reason\":\"" +
                         reason + "\"");
    }
    void OnGemsChanged(int gems, int delta) override
    {
        Line("gems", "\"gems\":" + std::to_string(gems) + ",\"delta\":" + std::to_string(delta));
    }
    void OnSpellCast(int key, float x, float y) override
    {
        Line("spell_cast", "\"key\":" + std::to_string(key) + ",\"x\":" + Number(x) + ",\"y\":" + Number(y));
    }
    void OnLevelResult(bool victory) override
    {
        Line("level_result", std::string("\"won\":") + (victory ? "true" : "false") + ",\"health\":" +
                                 Number(mMap->health) + ",\"stars\":" + std::to_string(mMap->stars));
    }
    // Logs every executed command, refused or not, with the file line it came from; an empty
    // reason means the command acted.
    void Command(const TDSimCommand& command, const std::string& why)
    {
        Line("command", "\"line\":" + std::to_string(command.line) +
                            (why.empty() ? std::string(",\"ok\":true") : ",\"ok\":false,\"why\":\"" + why + "\""));
    }

    // Set by the play loop after each update, so the events of one map update carry the count of
    // frames finished once that update is done.
    int frame = 0;

private:
    // Stamps every event with the frame and the field's simulated time, falling back to 0 while no
    // map is set; each call appends exactly one newline-terminated JSON object.
    void Line(const char* event, const std::string& fields)
    {
        mOut += "{\"frame\":" + std::to_string(frame) + ",\"t\":" + Number(mMap ? mMap->simulatedTime : 0.0) +
                ",\"event\":\"" + event + "\"," + fields + "}\n";
    }

    std::string& mOut;
    const TDMap*& mMap;
};

// Adds up the gold the field hands out (kills, combos, wave wipes, early
// calls, income, refunds).
class GoldCounter : public TDBattleEvents {
public:
    explicit GoldCounter(int& earned) : mEarned(earned) {}
    // Only gains count, so spending does not reduce the total: a build that costs 70 (delta -70)
    // is ignored, and a kill worth 5 adds 5.
    void OnGoldChanged(int, int delta, const char*) override
    {
        if (delta > 0) mEarned += delta;
    }

private:
    int& mEarned;
};

// Scans the towers linearly and returns the first one on the spot, or null when the spot is empty.
TDTower* TowerOnSpot(const TDMap& map, int spot)
{
    for (const auto& tower : map.towers)
        if (tower->spotIndex == spot) return tower.get();
    return nullptr;
}

} // namespace

namespace {

// Shows the current gold against the price, for example "not enough gold (40 of 70)".
std::string NotEnoughGold(const TDMap& map, float price)
{
    return "not enough gold (" + std::to_string(map.economy.gold) + " of " + Number(price) + ")";
}

// Null for a negative index or one past the level's spots, so callers can report "no spot N"
// without indexing out of range.
const TDSpot* SpotAt(const TDMap& map, int index)
{
    return index >= 0 && static_cast<size_t>(index) < map.level.spots.size() ? &map.level.spots[static_cast<size_t>(index)]
                                                                             : nullptr;
}

// The tower menu offers the updates of a tier before the next tier.
int OwedUpdates(const TDTower& tower)
{
    // Clamped at zero, so a tower whose bought count already exceeds its tier's updates owes none;
    // with 3 updates on the tier and 1 bought, 2 are owed.
    return std::max(0, tower.Base().tierUpdates - tower.tierUpdateCount);
}

// Why a command that was refused could not act, read from the field as it
// stands after the refusal (command files are written by hand, and a play
// that drifts from its level must say where).
std::string WhyRefused(const TDMap& map, const TDSimCommand& command)
{
    const std::string spot = "spot " + std::to_string(command.a);
    TDTower* tower = TowerOnSpot(map, command.a);
    // Each case tests its conditions in order and returns the first one that fails. When every
    // listed condition holds, the last line of the case names the remaining cause, such as gold
    // for a build.
    switch (command.kind) {
    case TDSimCommand::Build: {
        const TDSpot* at = SpotAt(map, command.a);
        const TDProto* row = map.FindProto(command.b);
        if (!at) return "no " + spot;
        if (!row) return "no tower type " + std::to_string(command.b);
        // Only rows of type 1 with no parent are offered for building; anything else is reported
        // by its row id.
        if (row->type != 1 || row->parent != -1) return "row " + std::to_string(command.b) + " is not a tower to build";
        if (!map.IsAvailable(command.b)) return "tower type " + std::to_string(command.b) + " is locked";
        if (!at->available) return spot + " is not bought";
        // A bought spot that is not shown is reported as holding a tower.
        if (!at->shown) return spot + " holds a tower";
        // The price shown is the cost of the row's upgraded copy, because that is the cost the
        // cost check reports against.
        return NotEnoughGold(map, map.UpgradedCopy(*row)->cost);
    }
    case TDSimCommand::BuySpot: {
        const TDSpot* at = SpotAt(map, command.a);
        if (!at) return "no " + spot;
        if (at->available) return spot + " is bought already";
        if (map.economy.gold < at->goldCost) return NotEnoughGold(map, static_cast<float>(at->goldCost));
        // Reached only when the gold suffices, so the missing currency must be gems.
        return "not enough gems (" + std::to_string(map.economy.gems) + " of " + std::to_string(at->realCost) + ")";
    }
    case TDSimCommand::Upgrade: {
        if (!tower) return "no tower on " + spot;
        if (const int owed = OwedUpdates(*tower); owed > 0)
            return "the tower owes " + std::to_string(owed) + " update(s) of its tier first";
        if (!tower->TierRow(command.b)) return "the tower has no tier " + std::to_string(command.b);
        const float price = map.TierPrice(*tower, command.b);
        // A negative tier price means the current tier does not offer that tier.
        if (price < 0.0f) return "tier " + std::to_string(command.b) + " is not offered from tier " + std::to_string(tower->tier);
        return NotEnoughGold(map, price);
    }
    case TDSimCommand::Update:
        if (!tower) return "no tower on " + spot;
        if (OwedUpdates(*tower) == 0) return "no update of the tier is left to buy";
        // The update price is the cost on the tower's current tier row.
        return NotEnoughGold(map, tower->TierRow().tierCost);
    case TDSimCommand::Sell: return "no tower on " + spot;
    case TDSimCommand::Cast: {
        if (map.ScreenState() != TDMap::Playing) return "the level is not in play";
        const auto slot = std::find_if(map.spellSlots.begin(), map.spellSlots.end(),
                                       [&](const auto& s) { return s.key == command.a; });
        if (slot == map.spellSlots.end()) return "no spell on key " + std::to_string(command.a);
        if (slot->cooling) return "spell " + std::to_string(command.a) + " is cooling down";
        if (command.a == 4 && map.towers.empty()) return "spell 4 needs a tower on the field";
        // Reached when the slot exists, is not cooling and spell 4 has a tower, so the fallback
        // blames the slot's spell row.
        return "no spell row " + std::to_string(slot->protoId);
    }
    case TDSimCommand::Force:
        return map.ScreenState() != TDMap::Playing ? "the level is not in play" : "no wave hint is showing";
    case TDSimCommand::Speed:
        return map.ScreenState() != TDMap::Playing ? "the level is not in play" : "the speed must be 0, 1 or 2";
    case TDSimCommand::Collect: return command.hasPoint ? "no crystal lying near the point" : "no crystal lying";
    }
    // Reached only for a kind outside the switch.
    return "refused";
}

// The field commands act as a press on the menu that a click on the spot
// opens: only what that menu offers, at its price.
bool ChooseOnSpot(TDMap& map, int spot, int kind, int value)
{
    const std::unique_ptr<TDContextMenu> menu = map.MenuForSpot(spot, true);
    // The menu must be of the kind the command expects, so building on a spot that already holds a
    // tower fails instead of opening another offer. The value picks the offer inside the menu,
    // such as a tower id or a tier.
    return menu && menu->kind == kind && map.ActOnOffer(*menu, value);
}

bool Execute(TDMap& map, const TDSimCommand& command)
{
    switch (command.kind) {
    case TDSimCommand::Build: return ChooseOnSpot(map, command.a, TDContextMenu::Build, command.b);
    case TDSimCommand::BuySpot: return ChooseOnSpot(map, command.a, TDContextMenu::SpotPurchase, 1);
    // The tier's updates come first, and the count of bought updates starts
    // again on the new tier.
    case TDSimCommand::Upgrade: return command.b > 0 && ChooseOnSpot(map, command.a, TDContextMenu::TowerTiers, command.b);
    case TDSimCommand::Update: return ChooseOnSpot(map, command.a, TDContextMenu::TowerUpdate, 1);
    case TDSimCommand::Sell: {
        const std::unique_ptr<TDContextMenu> menu = map.MenuForSpot(command.a, true);
        // Any menu that carries a tower can sell, and offer 0 is the sale.
        return menu && menu->tower && map.ActOnOffer(*menu, 0);
    }
    case TDSimCommand::Cast:
        return map.CastSpell(command.a, command.x, command.y);
    case TDSimCommand::Force:
        return map.ForceWave(command.x, command.y);
    case TDSimCommand::Speed:
        // Refused outside play and for speeds other than 0, 1 or 2; a speed of 0 is accepted and
        // passed on as is.
        if (map.ScreenState() != TDMap::Playing || command.a < 0 || command.a > 2) return false;
        map.SetGameSpeed(static_cast<float>(command.a));
        return true;
    case TDSimCommand::Collect:
        if (command.hasPoint) return map.CollectDropAt(command.x, command.y);
        // Without a point, only the first lying crystal is collected, at its own position; a
        // command never collects two.
        for (const auto& drop : map.drops)
            if (drop->state == TDCrystal::Lying) {
                float x = 0.0f, y = 0.0f;
                drop->Position(x, y);
                return map.CollectDropAt(x, y);
            }
        return false;
    }
    return false;
}

} // namespace

bool ExecuteSimCommand(TDMap& map, const TDSimCommand& command, std::string* why)
{
    const bool acted = Execute(map, command);
    // The reason is read after the failed attempt, so it describes the field as the refusal left
    // it.
    if (!acted && why) *why = WhyRefused(map, command);
    return acted;
}

std::vector<TDSimCommand> ParseSimCommands(std::string_view text, std::vector<std::string>& errors)
{
    struct Syntax {
        const char* name;
        TDSimCommand::Kind kind;
        int ints;        // integer arguments
        int points;      // 0 none, 1 required, 2 optional
    };
    static const Syntax kSyntax[] = {{"build", TDSimCommand::Build, 2, 0},   {"buyspot", TDSimCommand::BuySpot, 1, 0},
                                     {"upgrade", TDSimCommand::Upgrade, 2, 0}, {"update", TDSimCommand::Update, 1, 0},
                                     {"sell", TDSimCommand::Sell, 1, 0},       {"cast", TDSimCommand::Cast, 1, 1},
                                     {"force", TDSimCommand::Force, 0, 2},     {"speed", TDSimCommand::Speed, 1, 0},
                                     {"collect", TDSimCommand::Collect, 0, 2}};
    std::vector<TDSimCommand> commands;
    int lineNumber = 0;
    // Lines are counted from 1, including blank and comment-only lines, so error and refusal
    // numbers match the file.
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still read; a trailing newline ends the loop without an
        // extra empty line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Everything after '#' is a comment, so an expected-summary line never parses as a
        // command.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        auto fail = [&](const std::string& why) {
            errors.push_back("line " + std::to_string(lineNumber) + ": " + why);
        };
        TDSimCommand command;
        command.line = lineNumber;
        // An unreadable time parses to -1, so it fails the same test as a negative time. For
        // example, "2.5 build 3 10" gives time 2.5, a=3 and b=10.
        command.time = TDNumber::ParseFloat(words[0], -1.0f);
        if (command.time < 0.0f) {
            fail("the time must be a number of seconds");
            continue;
        }
        if (words.size() < 2) {
            fail("a command must follow the time");
            continue;
        }
        const Syntax* syntax = nullptr;
        for (const Syntax& s : kSyntax)
            if (words[1] == s.name) syntax = &s;
        if (!syntax) {
            fail("unknown command '" + std::string(words[1]) + "'");
            continue;
        }
        command.kind = syntax->kind;
        // The words left after the time, the name and the integers must form the point. When there
        // are fewer words than the integers need, the subtraction wraps to a huge count and the
        // size check below rejects the line.
        const size_t pointWords = words.size() - 2 - static_cast<size_t>(syntax->ints);
        const bool pointOk = syntax->points == 0 ? pointWords == 0 : syntax->points == 1 ? pointWords == 2
                                                                                        : (pointWords == 0 || pointWords == 2);
        // "5 force" (no point) and "5 force 100 200" pass, while "5 cast 2 10" fails: cast needs
        // exactly two point words after its key.
        if (words.size() < 2 + static_cast<size_t>(syntax->ints) || !pointOk) {
            fail("wrong number of arguments for '" + std::string(syntax->name) + "'");
            continue;
        }
        bool ok = true;
        int* ints[2] = {&command.a, &command.b};
        for (int i = 0; i < syntax->ints; ++i) {
            // INT32_MIN marks an unreadable integer, so the literal -2147483648 is rejected as
            // well.
            const int value = TDNumber::ParseInt(words[2 + static_cast<size_t>(i)], INT32_MIN);
            ok = ok && value != INT32_MIN;
            *ints[i] = value;
        }
        if (pointWords == 2) {
            command.hasPoint = true;
            command.x = TDNumber::ParseFloat(words[words.size() - 2], NAN);
            command.y = TDNumber::ParseFloat(words[words.size() - 1], NAN);
            // A value compares unequal to itself only when it is NaN, which is the marker for an
            // unreadable coordinate.
            ok = ok && command.x == command.x && command.y == command.y;
        }
        if (!ok) {
            fail("arguments must be numbers");
            continue;
        }
        // Only lines that pass every check are kept; a bad line is reported once and skipped, and
        // the rest still play.
        commands.push_back(command);
    }
    // Commands run in time order; equal times keep their file order.
    std::stable_sort(commands.begin(), commands.end(), [](const auto& l, const auto& r) { return l.time < r.time; });
    return commands;
}

namespace {

// The profile store of a run: the file's current profile, written only when
// the run stores its outcome.
struct SimProfile {
    std::unique_ptr<file::Profiles> store;
    std::unique_ptr<TDProfile> profile;
};

// `file` is absolute: the data root is the current folder by now.
bool OpenProfile(const std::filesystem::path& file, bool keep, int mode, const TDUpgrades& catalogue, SimProfile& out,
                 std::string& error)
{
    std::error_code code;
    // Checked first so that a missing file is reported instead of the store creating a new one.
    if (!std::filesystem::is_regular_file(file, code)) {
        error = "the profile file " + file.string() + " does not exist";
        return false;
    }
    const std::filesystem::path folder = file.parent_path();
    out.store = std::make_unique<file::Profiles>();
    out.store->SetFolder(base::ConvertToWide(folder.string() + "/"));
    out.store->SetFileName(base::ConvertToWide(file.filename().string()));
    out.store->SetSaveAtExit(false);
    // Without keep, the store runs dry, so the file on disk is never written.
    out.store->SetDryRun(!keep);
    out.store->Load();
    if (out.store->IsProfileCorrupt()) {
        // The player's file is left exactly as it is.
        error = "the profile file " + file.string() + " cannot be used (see the log); it was not changed";
        // Forced to a dry run so that nothing written later can touch the corrupt file.
        out.store->SetDryRun(true);
        return false;
    }
    TDProfileHooks hooks;
    // The profile asks the hooks for the battle mode and gets the requested mode.
    hooks.battleMode = [mode] { return mode; };
    out.profile = std::make_unique<TDProfile>(*out.store, &catalogue, hooks);
    return true;
}

// The game answers every "td/" path from the data root's pack when there is
// one; packs of an earlier run's root no longer apply. A damaged pack is
// named in `error`.
bool MountDataPack(file::FileManager& files, std::string& error)
{
    // Dropping the cache first keeps a pack read for an earlier root from answering for this one.
    files.DropPackCache();
    if (!files.FileExists(u"data.dat")) {
        // With no pack, "td/" is unmounted so that paths fall back to the loose files of this
        // root.
        files.Unmount(u"td/");
        return false;
    }
    files.Mount(u"td/", u"data.dat");
    const std::u16string damage = files.MountedPackDamage(u"td/");
    // A damaged pack still counts as mounted; the caller sees the message and refuses the root.
    if (!damage.empty()) error = "data.dat " + base::ConvertToNarrow(damage);
    return true;
}

} // namespace

bool TDSimRoot::Open(const std::string& dataRoot)
{
    // Cleared up front, so a failed reopen leaves the root closed instead of half-open on the
    // previous data.
    mOpen = false;
    mError.clear();
    // Absolute: the file manager's current folder moves to the data root below.
    std::error_code error;
    // An empty data root means the current folder; the path is made absolute before the file
    // manager's current folder moves.
    mPath = std::filesystem::absolute(dataRoot.empty() ? "." : dataRoot, error).string();
    // The trailing slash lets later paths append a relative name directly, for example mPath +
    // "td/...".
    if (!mPath.empty() && mPath.back() != '/') mPath += '/';
    file::FileManager& files = file::FileManager::Instance();
    if (files.SetCurrentDirectory(base::ConvertToWide(mPath)) != 0) {
        mError = "no data root at " + mPath;
        return false;
    }
    std::string packError;
    mPacked = MountDataPack(files, packError);
    if (!packError.empty()) {
        // The pack message starts with "data.dat", so a root at "/r/" gives "the pack /r/data.dat
        // ...".
        mError = "the pack " + mPath + packError;
        return false;
    }

    // Sprite sets give the animation lengths that time deaths, performances
    // and tower shots, exactly as in the game; they are read from the layout
    // folders below the data root.
    TDResources& sprites = TDResources::Instance();
    // Cleared before preloading so that sprite sets of a previous root do not linger.
    sprites.Clear();
    for (const char16_t* folder : {u"td/units/t1units", u"td/units/t2units", u"td/units/t3units", u"td/towers/artillery",
                                   u"td/towers/dart", u"td/towers/cannon", u"td/towers/support", u"td/data/ui_parts"})
        sprites.PreloadFolder(folder);
    // Each proto row gets its sprite set from the cache preloaded above, which is why the sprites
    // are loaded before the data.
    mData.Load([&sprites](const TDProto& row) { return sprites.GetSpriteSet(row); });
    mOpen = true;
    return true;
}

TDSimResult RunSimulation(const TDSimOptions& options)
{
    const auto started = std::chrono::steady_clock::now();
    TDSimRoot root;
    if (!root.Open(options.dataRoot)) {
        TDSimResult result;
        result.setupError = root.Error();
        return result;
    }
    TDSimResult result = root.Play(options);
    // Overwrites the time Play measured, so this total also covers opening the root.
    result.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

TDSimResult TDSimRoot::Play(const TDSimOptions& options)
{
    TDSimResult result;
    const auto started = std::chrono::steady_clock::now();
    // Play never opens a root itself, so a call before a successful Open reports the open error or
    // a generic one.
    if (!mOpen) {
        result.setupError = mError.empty() ? "no data root was opened" : mError;
        return result;
    }
    const std::vector<TDSimCommand> commands = ParseSimCommands(options.commands, result.errors);
    std::error_code error;
    const std::filesystem::path profilePath =
        options.profilePath.empty() ? std::filesystem::path() : std::filesystem::absolute(options.profilePath, error);
    file::FileManager& files = file::FileManager::Instance();
    result.packed = mPacked;
    TDBattleData& data = mData;
    const std::string& root = mPath;

    SimProfile profile;
    if (!options.profilePath.empty()) {
        // A profile that cannot be opened stops the run before anything is played or the random
        // counter changes.
        if (!OpenProfile(profilePath, options.store, options.mode, data.upgrades, profile, result.setupError))
            return result;
        result.profileUsed = true;
        result.profileName = base::ConvertToNarrow(profile.store->GetCurrentProfileName());
    }

    // Every run starts the game-wide sequence from the beginning, so that two
    // runs in one process draw the same numbers.
    const uint32_t savedCounter = GetRandomCounter();
    // The counter is saved here and put back after the play, so the caller's own random sequence
    // continues where it was.
    SetRandomCounter(0);

    const TDMap* mapView = nullptr;
    // The trace gets the map's address through mapView, which is set once the map exists; the gold
    // counter is always attached so that goldEarned is filled even without a trace.
    TraceWriter trace(result.trace, mapView);
    GoldCounter gold(result.goldEarned);
    TDBattleListener listener;
    listener.AddObserver(&gold);
    // The trace costs more than the frames it describes: written only when asked for.
    if (options.trace) listener.AddObserver(&trace);
    TDBattleServices services = data.Services(profile.profile.get(), &listener);
    // The lane cache belongs to the root, so lanes built on demand for one play are reused by
    // later plays on the same root.
    services.lanes = &mLanes;
    services.lanesOnDemand = true;
    // The game reads the sheets again at every level start; the rows read
    // when the root was opened are the same bytes parsed the same way, and no
    // play changes a row (bought upgrades go into copies).
    services.reloadSheets = {};
    TDMap map(std::move(services));
    // Set only after construction, so anything the trace logs before this line carries a time of
    // 0.
    mapView = &map;
    map.spellRows = data.spellRows;

    result.loaded = map.LoadLevel(options.mode, options.episode, options.level);
    if (!result.loaded) {
        const std::string level = base::ConvertToNarrow(map.levelPath);
        result.levelError = "the level file " + root + level +
                            (files.FileExists(map.levelPath) ? " is not a level (see the log)" : " does not exist");
    }
    size_t next = 0;
    // A zero or negative step falls back to 1/60 s, which keeps the loop from running without end.
    const float dt = options.dt > 0.0f ? options.dt : 1.0f / 60.0f;
    // The frame clock counts frames: a sum of float steps drifts at small
    // steps and stops moving altogether once a step falls below its precision.
    const auto clock = [&result, dt] { return static_cast<double>(result.frames) * dt; };
    while (result.loaded && map.ScreenState() == TDMap::Playing && !map.unplayable && clock() < options.maxTime) {
        // Commands that are due run before the frame's update, so a command at time 0 acts before
        // the first frame. With dt = 1/60, a command at 0.5 s runs once 30 frames are done.
        for (; next < commands.size() && commands[next].time <= clock(); ++next) {
            std::string why;
            if (!ExecuteSimCommand(map, commands[next], &why)) {
                ++result.commandsFailed;
                result.refusals.push_back("line " + std::to_string(commands[next].line) + ": " + why);
            }
            if (options.trace) trace.Command(commands[next], why);
        }
        map.Update(dt);
        // The frame count drives the clock, so it must be incremented after each update for the
        // due test of the next pass.
        trace.frame = ++result.frames;
    }

    result.finished = map.ScreenState() == TDMap::Won || map.ScreenState() == TDMap::Lost;
    result.won = map.ScreenState() == TDMap::Won;
    result.health = map.health;
    result.gold = map.economy.gold;
    result.startGold = map.economy.startBudget;
    result.kills = map.kills;
    // The health bonus is health times 100, truncated: a kill score of 300 with health 2.5 gives
    // 550.
    result.score = map.economy.killScore + static_cast<int>(map.health * 100.0f);
    result.stars = map.stars;
    result.gems = map.economy.gemsGained;
    result.leaks = map.economy.leaks;
    result.skippedEnemies = map.skippedEnemies;
    result.unplayable = map.unplayable;
    result.simulatedTime = map.simulatedTime;
    result.frameTime = clock();
    if (profile.profile) {
        result.profileGems = profile.profile->GetGems();
        result.episodeBonus = map.outcome.episodeBonus;
        result.bestScore = map.outcome.bestScore;
        // Counts as stored only when storing was asked for and the map reports that the outcome
        // was stored.
        result.stored = options.store && map.outcome.stored;
        // An error is reported only for a finished level, because an unfinished play has no
        // outcome to store.
        if (options.store && result.finished && !result.stored) {
            const std::string why = profile.store->GetSaveError();
            result.storeError = "the outcome could not be stored in " + profilePath.string() +
                                (why.empty() ? std::string() : ": " + why);
        }
    }
    // Covers only this play, not the opening of the root.
    result.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Restored on every path after the random counter was reset, so the game-wide random state is
    // as the caller left it.
    SetRandomCounter(savedCounter);
    return result;
}

std::string FormatSimSummary(const TDSimResult& result)
{
    std::string text;
    char line[160];
    // A setup error outranks a load error; either one replaces the whole summary with a single
    // line.
    if (!result.setupError.empty()) return "result: not played: " + result.setupError + "\n";
    if (!result.loaded) return "result: not played: " + result.levelError + "\n";
    // The states are tested in order: won, then lost (finished but not won), then unplayable, and
    // otherwise the time limit stopped the play.
    std::snprintf(line, sizeof line, "result: %s\n",
                  result.won           ? "won"
                  : result.finished    ? "lost"
                  : result.unplayable  ? "not playable (no wave brought an enemy onto the field)"
                                       : "unfinished (time limit reached)");
    text += line;
    std::snprintf(line, sizeof line, "health left: %g\ngold: %d\nkills: %d\nleaks: %d\nscore: %d\nstars: %d\ngems: %d\n",
                  result.health, result.gold, result.kills, result.leaks, result.score, result.stars, result.gems);
    text += line;
    std::snprintf(line, sizeof line, "simulated time: %.2f s (%d frames, %.2f s of frame time)\nreal time: %.3f s\n",
                  result.simulatedTime, result.frames, result.frameTime, result.realSeconds);
    text += line;
    if (result.profileUsed) {
        text += "profile: " + result.profileName + "\n";
        std::snprintf(line, sizeof line, "profile gems: %d\nepisode bonus: %d\nbest score: %d\n", result.profileGems,
                      result.episodeBonus, result.bestScore);
        text += line;
        text += result.stored ? "profile stored: yes\n" : "profile stored: no\n";
    }
    if (result.skippedEnemies > 0) {
        std::snprintf(line, sizeof line,
                      "enemies skipped: %d (spawner naming no point, unit not in the sheet or no route to the goal)\n",
                      result.skippedEnemies);
        text += line;
    }
    if (result.commandsFailed > 0) {
        std::snprintf(line, sizeof line, "commands that could not act: %d\n", result.commandsFailed);
        text += line;
        // Each refusal keeps the command file's line number, indented under the count.
        for (const std::string& refusal : result.refusals) text += "  " + refusal + "\n";
    }
    // Parse errors already start with "line N", so they print as "command file line N: ...".
    for (const std::string& error : result.errors) text += "command file " + error + "\n";
    return text;
}
