/*
 * Derives level, episode and upgrade progress from the episode table and the current profile. It
 * decides which levels and episodes are open, how each level plate looks, which "new" markers and
 * one-time bonuses show, and where to go after a level. It also handles buying and refunding
 * upgrades with gems. Several of these checks read stars through TDProfile::GetLevelStars, which
 * appends empty level records as it looks, and the "On…" and "Take…" calls save visited counts and
 * event flags.
 */
#include "TD/Progress/TDProgress.h"

#include "TD/Data/TDEpisodeTable.h"
#include "TD/Data/TDUnlockTable.h"
#include "TD/Data/TDUpgrades.h"
#include "TD/Progress/TDProfile.h"

#include <algorithm>

namespace tdprogress {

int LevelCount(const TDEpisodeTable& episodes, int episode, int mode)
{
    return mode == kHardcore ? episodes.EpisodeHardcoreLevels(episode) : episodes.EpisodeLevels(episode);
}

int Frontier(const TDEpisodeTable& episodes, TDProfile& profile, int episode, int mode)
{
    const int count = LevelCount(episodes, episode, mode);
    for (int level = 0; level < count; ++level) {
        // The first unstarred level is the frontier. For example, stars {3, 2, 0, 0} give 2.
        if (profile.GetLevelStars(episode, level, mode) == 0) return level;
    }
    // When every level has stars, the last level stays the frontier. An episode with no levels
    // gives -1, so no level is open.
    return count > 0 ? count - 1 : -1;
}

bool IsLevelOpen(const TDEpisodeTable& episodes, TDProfile& profile, int episode, int mode, int level)
{
    return level >= 0 && level <= Frontier(episodes, profile, episode, mode);
}

bool IsEpisodeOpen(const TDEpisodeTable& episodes, const TDProfile& profile, int episode)
{
    // The star threshold is checked against stars from every episode and mode.
    return episodes.EpisodeLevels(episode) > 0 && profile.GetTotalStars(-1) >= episodes.EpisodeStarsRequired(episode);
}

bool HasHardcoreSet(const TDEpisodeTable& episodes, int episode)
{
    return episodes.EpisodeHardcoreLevels(episode) >= 1;
}

bool IsHardcoreOpen(const TDEpisodeTable& episodes, const TDProfile& profile, int episode)
{
    // Hardcore needs three stars per normal level, counted over all modes of this episode. For
    // example, 10 levels need 30. The product is taken in 64 bits so it cannot overflow.
    return HasHardcoreSet(episodes, episode) &&
           static_cast<int64_t>(profile.GetTotalStars(episode)) >= 3 * static_cast<int64_t>(episodes.EpisodeLevels(episode));
}

LevelPlate GetLevelPlate(const TDEpisodeTable& episodes, TDProfile& profile, int episode, int mode, int level)
{
    LevelPlate plate;
    // Stored stars can exceed 3 or be negative in an edited file, and the clamp keeps the plate in
    // range.
    plate.stars = std::clamp(profile.GetLevelStars(episode, level, mode), 0, 3);
    const bool open = IsLevelOpen(episodes, profile, episode, mode, level);
    if (plate.stars == 3) plate.image = PlateImage::Super;
    else if (plate.stars > 0) plate.image = PlateImage::Complete;
    else if (open) plate.image = PlateImage::Incomplete;
    else plate.image = PlateImage::Locked;
    // Only the frontier plate pulses, and only while it has no stars yet.
    plate.active = plate.stars == 0 && open && level == Frontier(episodes, profile, episode, mode);
    // A level counts as new until the visited count covers it. For example, a count of 3 marks
    // level 3 as new, since 3 < 4.
    plate.showNew = open && profile.GetEpisodeVisited(episode, mode) < level + 1;
    return plate;
}

bool IsEpisodeNew(const TDEpisodeTable& episodes, const TDProfile& profile, int episode)
{
    return IsEpisodeOpen(episodes, profile, episode) &&
           (profile.GetEpisodeVisited(episode, 0) < episodes.EpisodeLevels(episode) ||
            profile.GetEpisodeVisited(episode, kHardcore) < episodes.EpisodeHardcoreLevels(episode));
}

bool IsHardcoreButtonNew(const TDEpisodeTable& episodes, const TDProfile& profile, int episode)
{
    return profile.GetEpisodeVisited(episode, kHardcore) < episodes.EpisodeHardcoreLevels(episode);
}

void OnLevelListOpened(const TDEpisodeTable& episodes, TDProfile& profile, int episode, int mode)
{
    // Every level of the list is marked as seen, so the "new" markers on its plates clear.
    profile.SetEpisodeVisited(episode, mode, LevelCount(episodes, episode, mode));
}

void OnHardcoreButtonPressed(const TDEpisodeTable& episodes, TDProfile& profile, int episode)
{
    profile.SetEpisodeVisited(episode, kHardcore, episodes.EpisodeHardcoreLevels(episode));
}

bool TakeHardcoreExplanation(TDProfile& profile)
{
    // Event 0 belongs to the hardcore explanation. Episode bonuses use episode + 1, so they never
    // share it.
    if (profile.IsEventSeen(0)) return false;
    profile.MarkEventSeen(0);
    return true;
}

bool TakeEpisodeBonus(const TDEpisodeTable& episodes, TDProfile& profile, int episode)
{
    constexpr int kNormal = 1;
    const int event = episode + 1;
    const int levels = episodes.EpisodeLevels(episode);
    // An episode without levels (or missing from the table) has nothing to complete.
    if (episode < 0 || levels <= 0 || profile.IsEventSeen(event)) return false;
    // Every level must have at least one star in mode 1 before the bonus is granted, once.
    for (int level = 0; level < levels; ++level)
        if (profile.GetLevelStars(episode, level, kNormal) < 1) return false;
    profile.MarkEventSeen(event);
    return true;
}

NextStep Next(const TDEpisodeTable& episodes, TDProfile& profile, int episode, int level, int mode)
{
    NextStep step;
    step.level = level + 1;
    step.mode = mode;
    // For example, finishing level 4 of 5 gives level 5, which does not exist, so no level starts.
    step.startLevel = step.level < LevelCount(episodes, episode, mode);
    // A finished hardcore episode returns to the stored difficulty.
    if (!step.startLevel && mode == kHardcore) step.mode = profile.GetMode();
    return step;
}

Position FurthestProgress(const TDEpisodeTable& episodes, TDProfile& profile, int mode)
{
    Position position;
    for (const auto& [episode, row] : episodes.Rows()) {
        // The furthest position is the highest open episode, whatever the table's order.
        if (IsEpisodeOpen(episodes, profile, episode)) position.episode = std::max(position.episode, episode);
    }
    const int count = LevelCount(episodes, position.episode, mode);
    for (int level = 0; level < count; ++level) {
        // The last starred level wins even if earlier levels have no stars.
        if (profile.GetLevelStars(position.episode, level, mode) > 0) position.level = level;
    }
    return position;
}

bool IsAvailableAtProgress(const TDUnlockTable& unlocks, const TDEpisodeTable& episodes, TDProfile& profile,
                           int mode, int id)
{
    const Position position = FurthestProgress(episodes, profile, mode);
    return unlocks.IsAvailable(id, position.episode, position.level);
}

bool BuyNextUpgradeStep(const TDUpgrades& catalogue, TDProfile& profile, int upgradeId)
{
    const TDUpgradeEntry* entry = catalogue.FindEntry(upgradeId);
    if (!entry) return false;
    // The stored level, also while the battle mode is hardcore (where the
    // bought upgrades do not apply but stay bought).
    const int level = profile.GetStoredUpgradeLevel(upgradeId);
    // A level of -1 gives step 0. Computing in 64 bits keeps INT_MAX + 1 from wrapping.
    const int64_t nextIndex = static_cast<int64_t>(level) + 1;
    if (nextIndex < 0 || nextIndex >= static_cast<int64_t>(entry->steps.size())) return false;
    const TDUpgradeStep& next = entry->steps[static_cast<size_t>(nextIndex)];
    const int gems = profile.GetGems();
    if (gems < next.costR) return false;
    // The level is stored first: an interruption between the two saves never
    // leaves the player with gems spent and nothing bought.
    profile.SetUpgradeLevel(upgradeId, static_cast<int>(nextIndex));
    profile.SetGems(gems - next.costR);
    return true;
}

int ResetUpgrades(const TDUpgrades& catalogue, TDProfile& profile)
{
    int64_t refund = 0;
    for (const TDUpgradeEntry& entry : catalogue.Entries()) {
        const int level = profile.GetStoredUpgradeLevel(entry.id);
        if (level == -1) continue;
        // A level beyond the last step (an edited or outdated file) counts the existing steps only.
        const int64_t last = std::min<int64_t>(level, static_cast<int64_t>(entry.steps.size()) - 1);
        for (int64_t step = 0; step <= last; ++step) refund += entry.steps[static_cast<size_t>(step)].costR;
        profile.SetUpgradeLevel(entry.id, -1);
    }
    // The sum is clamped to the int range, and AddGems then saturates against the current balance.
    const int refunded = static_cast<int>(std::clamp<int64_t>(refund, 0, INT32_MAX));
    if (refunded != 0) profile.AddGems(refunded);
    return refunded;
}

} // namespace tdprogress
