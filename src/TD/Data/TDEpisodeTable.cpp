/*
 * Parses the episode setup sheet into a map keyed by episode and answers lookups with an
 * all-default row for episodes it lacks.
 */
#include "TD/Data/TDEpisodeTable.h"

#include "TD/Data/TDSheetSyntax.h"

#include <algorithm>
#include <string>

void TDEpisodeTable::Parse(std::string_view text)
{
    mEpisodes.clear();
    std::string line;
    for (std::string_view rawLine : tdsheet::SplitLines(text)) {
        line.assign(rawLine);
        // Spaces are dropped from the whole line before splitting, so a field " 12 " reads as "12"
        // and "1 2" also reads as 12.
        line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        const auto fields = tdsheet::SplitFields(line);
        if (fields.size() != 5) continue;
        EpisodeSetup row;
        row.key = tdsheet::LeadingInt(fields[0]);
        row.levels = tdsheet::LeadingInt(fields[1]);
        row.hardcoreLevels = tdsheet::LeadingInt(fields[2]);
        row.starsRequired = tdsheet::LeadingInt(fields[3]);
        row.flag = tdsheet::LeadingInt(fields[4]) != 0;
        // A row whose first field reads as -1 is skipped; a later row with the same key replaces
        // an earlier one.
        if (row.key == -1) continue;
        mEpisodes[row.key] = row;
    }
}

EpisodeSetup TDEpisodeTable::Get(int episode) const
{
    const auto found = mEpisodes.find(episode);
    return found != mEpisodes.end() ? found->second : EpisodeSetup{};
}
