#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace file {
class Profiles;
}
namespace tinyxml2 {
class XMLElement;
}
class TDUpgrades;

// The stored result of one level in one mode: the latest play's values and
// the best score and star count.
struct TDLevelResult {
    int kills = 0;
    int combo = 0;
    int healthBonus = 0;
    int stars = 0;
    int gems = 0;
    int high = 0;
    int mode = 0;
};

// What the profile needs from the rest of the game. Every hook may be empty.
struct TDProfileHooks {
    // The battlefield's current mode (3 = hardcore); empty means the stored mode.
    std::function<int()> battleMode;
    // After a switch: copy the gem balance and the stored mode into the
    // battlefield, reload the tutorial's per-profile state and apply the
    // profile's full-screen preference to the window.
    std::function<void(int gems, int mode)> profileSwitched;
    // Whether the window is windowed now (the default of the full-screen flag).
    std::function<bool()> isWindowed;
};

// The game's accessor for the current profile of the store. Each getter
// reads one item of the current profile element, creating it with its
// default when it is missing (saved with the next save); each setter writes
// and saves the whole file once.
class TDProfile {
public:
    static constexpr int kHardcore = 3;

    // Takes the current profile (loading the store when nothing is loaded),
    // refreshes the name list and ensures the skeleton.
    TDProfile(file::Profiles& store, const TDUpgrades* catalogue, TDProfileHooks hooks = {});

    void SwitchProfile(const std::u16string& name);
    void CreateProfile(const std::u16string& name);
    // Refused (false) when another profile already has the name.
    bool RenameProfile(const std::u16string& newName);
    void DeleteSelectedProfile();
    // Starts the current profile afresh under the same name.
    void ResetCurrentProfile();

    // Selectable names: every profile but the first (the placeholder), in document order.
    const std::vector<std::u16string>& GetProfileNames() const { return mNames; }
    // Every name in the file, the placeholder's first.
    std::vector<std::u16string> GetAllProfileNames() const;
    // The current profile's name, or empty while only the placeholder exists.
    const std::u16string& GetSelectedProfileName() const { return mSelectedName; }

    TDLevelResult GetLevelResult(int episode, int level, int mode);
    // False when the file could not be written (the document holds the result).
    bool StoreLevelResult(int episode, int level, int mode, const TDLevelResult& result);
    int GetLevelStars(int episode, int level, int mode);
    // Stars of every record of the episode in all modes; -1 sums every record.
    int GetTotalStars(int episode) const;
    int GetLastEpisode() const;

    int GetMode();
    void SetMode(int mode);
    int GetGems();
    void SetGems(int gems);
    void AddGems(int gems);

    float GetMusicVolume();
    void SetMusicVolume(float volume);
    float GetSoundVolume();
    void SetSoundVolume(float volume);
    bool GetFullscreen();
    void SetFullscreen(bool fullscreen);

    int GetEpisodeVisited(int episode, int mode) const;
    void SetEpisodeVisited(int episode, int mode, int count);
    bool IsEventSeen(int event) const;
    void MarkEventSeen(int event);

    bool IsTutorialEnabled() const;
    void SetTutorialEnabled(bool enabled);
    int GetTutorialParam(const std::string& name);
    void SetTutorialParam(const std::string& name, int value);
    int GetTutorialStepState(int id);
    void SetTutorialStepState(int id, int state);

    // -1 when nothing is bought, and always in hardcore.
    // The bought level that applies in the current battle mode (-1 in hardcore).
    int GetUpgradeLevel(int id);
    // The bought level whatever the mode: buying and resetting work on it.
    int GetStoredUpgradeLevel(int id);
    void SetUpgradeLevel(int id, int level);

    void AddOwnedSpot(const std::string& name, int episode, int level);
    bool IsSpotOwned(const std::string& name, int episode, int level) const;

    bool Save();

    // The full-screen preference the store holds for start-up, before any
    // TDProfile exists: true when the flag is set or missing.
    static bool StartupFullscreen(const file::Profiles& store);

private:
    tinyxml2::XMLElement* Profile() const;
    tinyxml2::XMLElement* Child(const char* name); // created when missing
    tinyxml2::XMLElement* FindLevel(int episode, int level, int mode);
    tinyxml2::XMLElement* TutorialItem(const char* item, const char* keyName, const std::string& key, bool numeric,
                                       const char* valueName, bool& created);
    int BattleMode() const;
    void EnsureSkeleton();
    void RefreshNames();
    void AfterSwitch();

    file::Profiles& mStore;
    const TDUpgrades* mCatalogue;
    TDProfileHooks mHooks;
    std::map<int, int> mUpgradeCache;
    std::vector<std::u16string> mNames;
    std::u16string mSelectedName;
};
