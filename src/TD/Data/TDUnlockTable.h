#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Which tower types and spells (by row id) may be used on each level, and
// which of them a level announces as new, from "td/unlocks.csv". Every line
// names an (episode, level) and the ids it adds; a level may use the ids of
// its own line and of every line above it. An id of -1 stands for every id.
class TDUnlockTable {
public:
    // Reads "td/unlocks.csv" through the file manager; a missing file gives
    // an empty table. Messages about lines not fully understood are logged and returned.
    std::vector<std::string> Load();
    // Replaces the table with the lines of the text; returns messages about
    // lines that could not be fully understood.
    std::vector<std::string> Parse(std::string_view text);

    // Empty when the level has no line.
    const std::vector<int>& Available(int episode, int level) const;
    const std::vector<int>& Announced(int episode, int level) const;

    bool IsAvailable(int id, int episode, int level) const;

    // The ids a level announces when it starts: in hardcore (mode 3) the
    // first level announces 36, 37 and 38 and every other level nothing.
    std::vector<int> NewUnlocks(int episode, int level, int mode) const;

    using Key = std::pair<int, int>; // episode, level
    const std::map<Key, std::vector<int>>& AvailableMap() const { return mAvailable; }
    const std::map<Key, std::vector<int>>& AnnouncedMap() const { return mAnnounced; }

private:
    std::map<Key, std::vector<int>> mAvailable;
    std::map<Key, std::vector<int>> mAnnounced;
};
