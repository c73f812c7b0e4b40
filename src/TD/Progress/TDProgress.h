#pragma once

class TDEpisodeTable;
class TDProfile;
class TDUnlockTable;
class TDUpgrades;

// How stored results open episodes, levels and hardcore sets, which level is
// active, where "new" markers show, and how play moves on. Every rule is a
// function of the episode table and the current profile's records (reading a
// record creates it when missing, as every profile lookup does).
namespace tdprogress {

constexpr int kHardcore = 3;

// Hardcore levels in mode 3, the normal ones otherwise; -1 for a missing episode.
int LevelCount(const TDEpisodeTable& episodes, int episode, int mode);

// The first level without stars, or the last level when all have stars.
int Frontier(const TDEpisodeTable& episodes, TDProfile& profile, int episode, int mode);

bool IsLevelOpen(const TDEpisodeTable& episodes, TDProfile& profile, int episode, int mode, int level);
bool IsEpisodeOpen(const TDEpisodeTable& episodes, const TDProfile& profile, int episode);
bool HasHardcoreSet(const TDEpisodeTable& episodes, int episode);
// Three stars per normal level, counted over every mode of the episode.
bool IsHardcoreOpen(const TDEpisodeTable& episodes, const TDProfile& profile, int episode);

enum class PlateImage { Super, Complete, Incomplete, Locked };

// How the level list draws one level.
struct LevelPlate {
    PlateImage image = PlateImage::Locked;
    int stars = 0;
    bool active = false;   // the frontier level while it has no stars
    bool showNew = false;  // "plate/new" with "episodeSelectNew"
};

LevelPlate GetLevelPlate(const TDEpisodeTable& episodes, TDProfile& profile, int episode, int mode, int level);
// An open episode whose level counts grew since its lists were last opened.
bool IsEpisodeNew(const TDEpisodeTable& episodes, const TDProfile& profile, int episode);
// The closed hardcore button of a level list.
bool IsHardcoreButtonNew(const TDEpisodeTable& episodes, const TDProfile& profile, int episode);

// Opening the level list of (episode, mode) remembers its level count.
void OnLevelListOpened(const TDEpisodeTable& episodes, TDProfile& profile, int episode, int mode);
// Pressing the closed hardcore button remembers the hardcore level count.
void OnHardcoreButtonPressed(const TDEpisodeTable& episodes, TDProfile& profile, int episode);
// The first hardcore list of a profile explains hardcore once: true (and
// the event is marked) the first time.
bool TakeHardcoreExplanation(TDProfile& profile);

// The one-time bonus of an episode: once every normal level of the episode
// has a star in normal mode, the level result pays these gems and records
// the episode's event (number episode + 1) so that it is paid only once.
constexpr int kEpisodeBonusGems = 100;
// True (and the event is marked) when the bonus is due now. Reads the stored
// records only: the caller asks before storing the result of the play.
bool TakeEpisodeBonus(const TDEpisodeTable& episodes, TDProfile& profile, int episode);

// "Next" from the result window.
struct NextStep {
    bool startLevel = false; // true: start `level`; false: the episode is finished, open the episode list
    int level = 0;
    int mode = 0;            // the mode to continue in
};
NextStep Next(const TDEpisodeTable& episodes, TDProfile& profile, int episode, int level, int mode);

// The player's furthest progress: the highest open episode and, in it, the
// highest level with stars in the mode (0 when none has stars).
struct Position {
    int episode = 0;
    int level = 0;
};
Position FurthestProgress(const TDEpisodeTable& episodes, TDProfile& profile, int mode);
bool IsAvailableAtProgress(const TDUnlockTable& unlocks, const TDEpisodeTable& episodes, TDProfile& profile,
                           int mode, int id);

// The shop's purchase of the next step: possible when the step exists and
// the gems suffice. Spends the gems, stores the new level (saved).
bool BuyNextUpgradeStep(const TDUpgrades& catalogue, TDProfile& profile, int upgradeId);
// Refunds the gem prices of every owned step and clears every upgrade; only
// steps that exist are counted, whatever level the profile claims. Returns
// the refund.
int ResetUpgrades(const TDUpgrades& catalogue, TDProfile& profile);

} // namespace tdprogress
