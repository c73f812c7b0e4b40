#pragma once
#include "TD/Data/TDEpisodeTable.h"
#include "TD/Data/TDProtoTable.h"

#include <string>
#include <vector>

// The balance tables the battlefield reads from "td/": the prototype table
// of the units, towers and ammo sheets and the episode table of the setup
// sheet. A missing sheet gives no rows; rows that cannot be fully understood
// are logged once per load.
class TDSheets {
public:
    // Reads the three entity sheets and the setup sheet through the file
    // manager (packs apply) and replaces both tables. The messages about rows
    // that could not be fully understood are logged and returned.
    std::vector<std::string> LoadSheets(const TDSpriteResolver& resolver = {});

    // The same from texts already in memory; returns the messages about rows
    // that could not be fully understood (nothing is logged).
    std::vector<std::string> BuildFromTexts(std::string_view units, std::string_view towers, std::string_view ammo,
                                            std::string_view setup, const TDSpriteResolver& resolver = {});

    const TDProto* FindProto(int id) const { return mProtos.FindProto(id); }
    int EpisodeLevels(int episode) const { return mEpisodes.EpisodeLevels(episode); }
    int EpisodeHardcoreLevels(int episode) const { return mEpisodes.EpisodeHardcoreLevels(episode); }
    int EpisodeStarsRequired(int episode) const { return mEpisodes.EpisodeStarsRequired(episode); }

    const TDProtoTable& Protos() const { return mProtos; }
    const TDEpisodeTable& Episodes() const { return mEpisodes; }

private:
    TDProtoTable mProtos;
    TDEpisodeTable mEpisodes;
};
