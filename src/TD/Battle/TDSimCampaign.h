#pragma once
#include "TD/Battle/TDSimulation.h"

#include <string>
#include <vector>

// The reference plays of a campaign: command files named after the levels
// ("level_01_03.txt" plays level_01_03 in normal mode, "level_01_03_hardcore.txt"
// the hardcore one), each stating the summary it expects in a comment line
// "# Expected summary: result: won, stars: 3, gold: 75". Every level of the
// episode table is played in every mode that has such a file, on one data
// root read once.

struct TDReferencePlay {
    std::string name;         // "level_01_03" or "level_01_03_hardcore"
    int episode = 0, level = 0, mode = 1;
    TDSimResult result;
    int goldOffered = 0;      // the level's budget and every gold gain of the play
    // "key: value" items of the expected summary, and the ones the play did not give.
    std::vector<std::string> expected, mismatched;
    // Why the level failed (it did not load, is not playable, lost, skipped
    // enemies, has unreadable command lines, or gave another summary than the
    // file expects); empty when it passed. Commands that did not act are
    // counted in the result and do not fail the level.
    std::string failure;
};

struct TDCampaignRun {
    std::string error;        // why nothing was played (no data root, no reference plays)
    std::vector<TDReferencePlay> plays;
    std::vector<std::string> unplayed;   // levels of the table without a reference play
    double seconds = 0.0;     // wall time of the whole run, data reading included
    int Failed() const;
};

// The "key: value" items of the file's "# Expected summary:" comment.
std::vector<std::string> ExpectedSummary(const std::string& commands);

// The whole of a file (a command file); false when it cannot be read.
bool ReadSimFile(const std::string& path, std::string& out);

// Plays the reference plays found in `playsFolder` on the data root at
// `dataRoot`. `root` is left open on that data root, so that further plays
// (a play without commands, say) need not read it again.
TDCampaignRun PlayReferencePlays(TDSimRoot& root, const std::string& dataRoot, const std::string& playsFolder,
                                 float dt = 1.0f / 60.0f);

// One line of a play: name, result, stars, health, unspent gold of the gold
// offered, commands that did not act, real time, and the failure if any.
std::string FormatReferencePlay(const TDReferencePlay& play);
