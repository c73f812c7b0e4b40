/*
 * Reads the unlock sheet line by line into two maps keyed by (episode, level): the ids a line
 * names itself, and the ids named on that line and every line above it. Load passes the file text
 * to Parse and logs its messages. The lookups return a shared empty list for a level with no line,
 * and IsAvailable and NewUnlocks answer from those maps.
 */
#include "TD/Data/TDUnlockTable.h"

#include "Core/Base/Log.h"
#include "Core/File/Path.h"
#include "TD/Data/TDSheetSyntax.h"

#include <algorithm>

std::vector<std::string> TDUnlockTable::Load()
{
    std::vector<std::string> warnings = Parse(file::ReadTextFile(u"td/unlocks.csv"));
    for (const std::string& warning : warnings) KV_LOG(u"unlocks: %s\n") << warning;
    return warnings;
}

std::vector<std::string> TDUnlockTable::Parse(std::string_view text)
{
    mAvailable.clear();
    mAnnounced.clear();
    std::vector<std::string> warnings;
    // Because running spans episodes, a line of episode 2 also allows the ids of every episode 1
    // line above it; repeated ids stay repeated.
    std::vector<int> running; // every id named so far, never cleared
    // A first line without an index field counts as episode 0, level 0.
    int episode = 0;
    int level = 0;
    int lineNumber = 0;
    std::string line;
    for (std::string_view rawLine : tdsheet::SplitLines(tdsheet::TrimBlank(text))) {
        ++lineNumber;
        std::string_view trimmed = tdsheet::TrimBlank(rawLine);
        // The line end of a "\r\n" file is dropped here, so that a blank line
        // never reads as an empty entry for the previous level and a trailing
        // "," never adds an id 0.
        if (!trimmed.empty() && trimmed.back() == '\r') trimmed = tdsheet::TrimBlank(trimmed.substr(0, trimmed.size() - 1));
        if (trimmed.empty()) continue;
        line.assign(trimmed);
        // All spaces go, not just those at the ends, so "1, 2" and "1,2" read the same; tabs are
        // left for SplitFields to trim.
        line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        const auto fields = tdsheet::SplitFields(line);
        // SplitFields always gives at least one field, so fields[0] exists; a non-numeric episode
        // reads as 0.
        episode = tdsheet::LeadingInt(fields[0]);
        if (fields.size() > 1) level = tdsheet::LeadingInt(fields[1]);
        else warnings.push_back("line " + std::to_string(lineNumber) + ": no level field; the previous level " +
                                std::to_string(level) + " is used");

        std::vector<int> own;
        if (fields.size() > 2 && !fields[2].empty()) {
            for (std::string_view piece : tdsheet::SplitFields(fields[2], ',')) {
                if (piece.empty()) continue;
                own.push_back(tdsheet::LeadingInt(piece));
                running.push_back(own.back());
            }
        }
        // A repeated (episode, level) line overwrites both entries, and its available list still
        // holds the earlier line's ids. Example: "0;0;1,2" then "0;1;3" give Available(0,1) =
        // {1,2,3} and Announced(0,1) = {3}.
        mAnnounced[{episode, level}] = std::move(own);
        mAvailable[{episode, level}] = running;
    }
    return warnings;
}

const std::vector<int>& TDUnlockTable::Available(int episode, int level) const
{
    static const std::vector<int> kNone;
    const auto found = mAvailable.find({episode, level});
    return found != mAvailable.end() ? found->second : kNone;
}

const std::vector<int>& TDUnlockTable::Announced(int episode, int level) const
{
    static const std::vector<int> kNone;
    const auto found = mAnnounced.find({episode, level});
    return found != mAnnounced.end() ? found->second : kNone;
}

bool TDUnlockTable::IsAvailable(int id, int episode, int level) const
{
    for (int unlocked : Available(episode, level)) {
        if (unlocked == id || unlocked == -1) return true;
    }
    return false;
}

std::vector<int> TDUnlockTable::NewUnlocks(int episode, int level, int mode) const
{
    if (mode == 3) return episode == 0 && level == 0 ? std::vector<int>{36, 37, 38} : std::vector<int>{};
    return Announced(episode, level);
}
