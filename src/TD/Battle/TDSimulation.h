#pragma once
#include "TD/Battle/TDBattleData.h"

#include <string>
#include <string_view>
#include <vector>

// Headless play of one level with the real battlefield: the engine of the
// "sim" tool and of the tests that play fixture levels.

// One timed player action of a command file.
struct TDSimCommand {
    enum Kind { Build, BuySpot, Upgrade, Update, Sell, Cast, Force, Speed, Collect };
    float time = 0.0f;   // seconds of frame time since the level start (pauses included)
    Kind kind = Build;
    int a = 0, b = 0;    // spot, tower id / tier / spell key / speed
    float x = 0.0f, y = 0.0f;
    bool hasPoint = false;
    int line = 0;
};

// Parses a command file (see docs/sim-commands.md). Lines that cannot be read
// are reported in `errors` ("line N: ...") and skipped.
std::vector<TDSimCommand> ParseSimCommands(std::string_view text, std::vector<std::string>& errors);

class TDMap;

// Runs one command on the battlefield as the player would; false when it
// could not act, with the reason in `why` (not enough gold, updates owed,
// no tower on the spot, ...).
bool ExecuteSimCommand(TDMap& map, const TDSimCommand& command, std::string* why = nullptr);

struct TDSimOptions {
    std::string dataRoot;     // folder holding "td/"
    int mode = 1;
    int episode = 0;
    int level = 0;
    std::string commands;     // text of the command file
    float dt = 1.0f / 60.0f;  // raw frame time
    float maxTime = 3600.0f;  // frame time after which an unfinished level stops
    bool trace = false;       // collect the JSON-lines trace
    // A profile store file ("profiles.xml"): its current profile's bought
    // upgrades, unlocks, gems and records take part. Empty: no profile.
    std::string profilePath;
    bool store = false;       // write the gems and the result into that file
};

struct TDSimResult {
    bool loaded = false;      // the level file was found and read
    bool finished = false;    // the level ended in victory or defeat
    bool won = false;
    float health = 0.0f;
    int gold = 0;
    int kills = 0;
    int score = 0;            // kill score + health bonus
    int stars = 0;
    int gems = 0;             // gems gained on the level
    int leaks = 0;
    int startGold = 0;        // the gold the level starts with
    int goldEarned = 0;       // every gold gain of the play (kills, wipes, early calls, income, refunds)
    // Enemies of the waves that never reached the field (spawner naming no
    // point, unit id not in the sheet, no route to the goal): a level with
    // any is broken, won or not.
    int skippedEnemies = 0;
    // The waves ended without bringing a single enemy onto the field.
    bool unplayable = false;
    int frames = 0;
    double simulatedTime = 0.0;
    double frameTime = 0.0;
    double realSeconds = 0.0;
    int commandsFailed = 0;
    std::vector<std::string> refusals;   // "line N: why" of each command that could not act
    std::vector<std::string> errors;
    std::string trace;
    // Why the run could not start (no data root, a damaged pack, an unusable
    // profile file); nothing was played.
    std::string setupError;
    std::string levelError;   // why the level did not load: its path, missing or not a level
    bool packed = false;      // the data root's "data.dat" answered for "td/"
    // With a profile:
    bool profileUsed = false;
    std::string profileName;
    int profileGems = 0;      // the balance after the level
    int episodeBonus = 0;
    int bestScore = 0;
    bool stored = false;      // the file was written
    std::string storeError;   // why the outcome could not be written (with --store)
};

// Opens `options.dataRoot` and plays one level on it.
TDSimResult RunSimulation(const TDSimOptions& options);

// The summary the tool prints.
std::string FormatSimSummary(const TDSimResult& result);

// A data root made ready for plays: its pack mounted, its sprite sets and
// game data read once, so that many levels play without reading them again.
// The file manager and the sprite cache are the game's own, so one root is
// open at a time: opening another replaces what they answer.
class TDSimRoot {
public:
    // False, with the reason in Error(), when the root cannot be used.
    bool Open(const std::string& dataRoot);
    // Plays one level on the open root (`options.dataRoot` is not read).
    TDSimResult Play(const TDSimOptions& options);

    const std::string& Path() const { return mPath; }   // absolute, ends with '/'
    const std::string& Error() const { return mError; }
    TDBattleData& Data() { return mData; }

private:
    std::string mPath;
    std::string mError;
    bool mOpen = false;
    bool mPacked = false;
    TDBattleData mData;
    TDLaneCache mLanes;
};
