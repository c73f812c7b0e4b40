#pragma once
#include <map>
#include <string_view>

// One line of the setup sheet.
struct EpisodeSetup {
    int key = -1;            // episode index, from 0
    int levels = -1;         // levels of the easy, normal and hard modes
    int hardcoreLevels = -1; // levels of the hardcore mode
    int starsRequired = -1;  // total stars that open the episode
    bool flag = false;       // fifth column, kept but used by no rule
};

// The episode table from "td/setup_sheet.csv". Its lines follow their own
// rules: no header, every space removed, exactly five fields, each read as
// its leading decimal digits.
class TDEpisodeTable {
public:
    // Replaces the table with the lines of the text.
    void Parse(std::string_view text);
    void Clear() { mEpisodes.clear(); }

    // -1 when the episode is not in the table.
    int EpisodeLevels(int episode) const { return Get(episode).levels; }
    int EpisodeHardcoreLevels(int episode) const { return Get(episode).hardcoreLevels; }
    int EpisodeStarsRequired(int episode) const { return Get(episode).starsRequired; }

    // The row of an episode; every value -1 (flag unset) when it is missing.
    EpisodeSetup Get(int episode) const;
    int Count() const { return static_cast<int>(mEpisodes.size()); }
    const std::map<int, EpisodeSetup>& Rows() const { return mEpisodes; }

private:
    std::map<int, EpisodeSetup> mEpisodes;
};
