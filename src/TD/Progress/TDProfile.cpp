/*
 * Reads and writes the game's values in the current profile element of the shared profile store:
 * each getter finds its child element or attribute and, when it is missing, creates it with a
 * default that reaches disk at the next save. Each setter writes its value and saves the whole
 * file at once. Profile switches, renames, deletes and resets go through the store first, then
 * rebuild the default skeleton, the selectable name list and the upgrade cache. All values go
 * through the locale-free sheet readers, and gem sums saturate at the int range.
 */
#include "TD/Progress/TDProfile.h"

#include "Core/Base/StringConvert.h"
#include "TD/Data/TDSheetSyntax.h"
#include "TD/Data/TDUpgrades.h"
#include "TD/Progress/Profiles.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cstring>

using tinyxml2::XMLElement;

namespace {

// Values are read with the locale-free sheet readers; a value that does not
// parse reads as the default.
int ReadInt(const XMLElement* element, const char* name, int fallback = 0)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    // A missing element, a missing attribute and text that does not parse all give the fallback,
    // so callers may pass a null element from FirstChildElement without checking it.
    return value ? tdsheet::ParseInt(value).value_or(fallback) : fallback;
}

float ReadFloat(const XMLElement* element, const char* name, float fallback)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? tdsheet::ParseFloat(value).value_or(fallback) : fallback;
}

bool ReadFlag(const XMLElement* element, const char* name, bool fallback = false)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? tdsheet::ParseFlag(value).value_or(fallback) : fallback;
}

// Gem sums saturate instead of overflowing.
int AddClamped(int a, int b)
{
    // Widening to 64 bits before clamping keeps the sum exact, so INT32_MAX + 5 gives INT32_MAX
    // instead of wrapping to a negative number.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Six decimals, as "%f" writes them, whatever the process locale.
void WriteFloat(XMLElement* element, const char* name, float value)
{
    char text[64];
    // One byte is held back so the terminator always fits. When to_chars fails, ptr is the end of
    // the range, so the '\0' still lands inside the buffer and the fallback text is written. For
    // example, 0.5f is written as "0.500000".
    const auto result = std::to_chars(text, text + sizeof(text) - 1, static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    *result.ptr = '\0';
    element->SetAttribute(name, result.ec == std::errc() ? text : "0.000000");
}

void WriteFlag(XMLElement* element, const char* name, bool value)
{
    element->SetAttribute(name, value ? "1" : "0");
}

std::string VisitedName(int episode, int mode)
{
    // Hardcore counts and other modes get separate attributes, for example (2, 3) gives
    // "episode2h" and (2, 0) gives "episode2n". Every non-hardcore mode shares the same "n"
    // counter.
    return "episode" + std::to_string(episode) + (mode == TDProfile::kHardcore ? "h" : "n");
}

std::string EventName(int event)
{
    // Event flags live on the same "episodeVisited" element as the visited counters. The "event"
    // prefix keeps their names apart from the counters.
    return "event" + std::to_string(event);
}

} // namespace

TDProfile::TDProfile(file::Profiles& store, const TDUpgrades* catalogue, TDProfileHooks hooks)
    : mStore(store), mCatalogue(catalogue), mHooks(std::move(hooks))
{
    // Every member below dereferences Profile() without a null check, so the store must hold a
    // current profile once this load has run.
    if (!mStore.GetCurrentProfile()) mStore.Load();
    RefreshNames();
    EnsureSkeleton();
}

XMLElement* TDProfile::Profile() const
{
    return mStore.GetCurrentProfile();
}

XMLElement* TDProfile::Child(const char* name)
{
    XMLElement* profile = Profile();
    XMLElement* child = profile->FirstChildElement(name);
    // Only the first element with the name is used. A missing element is appended at the end of
    // the profile.
    if (!child) child = profile->InsertNewChildElement(name);
    return child;
}

int TDProfile::BattleMode() const
{
    // Without the hook, the stored mode is used. A profile with no "mode" element reads 0 here,
    // because ReadInt accepts the null element.
    return mHooks.battleMode ? mHooks.battleMode() : ReadInt(Profile()->FirstChildElement("mode"), "v");
}

bool TDProfile::Save()
{
    return mStore.Save() == KV_OK;
}

bool TDProfile::StartupFullscreen(const file::Profiles& store)
{
    const XMLElement* profile = store.GetCurrentProfile();
    // Static, so it works before any TDProfile exists. With no current profile or no "fs" element,
    // the fallback true means full screen.
    return ReadFlag(profile ? profile->FirstChildElement("fs") : nullptr, "v", true);
}

// ---- profiles ----

void TDProfile::EnsureSkeleton()
{
    // Touching these two containers makes even an empty profile carry them.
    Child("levels");
    Child("towers");
    // Read by every switch: created here, so that whatever saves first (a
    // fresh store's placeholder included) writes them.
    GetMode();
    GetGems();
    // The version is stamped on every call, so any profile this code has touched carries 4.
    Profile()->SetAttribute("version", 4);
}

void TDProfile::RefreshNames()
{
    const std::vector<std::u16string> names = mStore.GetProfileNames();
    // With only the placeholder present, nothing is selectable and no name is selected.
    if (names.size() == 1) {
        mNames.clear();
        mSelectedName.clear();
        return;
    }
    // The first name is the placeholder and is skipped, for example {placeholder, "Ann", "Bob"}
    // gives {"Ann", "Bob"}.
    mNames.assign(names.size() > 1 ? names.begin() + 1 : names.end(), names.end());
    mSelectedName = mStore.GetCurrentProfileName();
}

std::vector<std::u16string> TDProfile::GetAllProfileNames() const
{
    return mStore.GetProfileNames();
}

void TDProfile::AfterSwitch()
{
    // The cache is keyed by upgrade id only, not by profile, so it must be emptied or the previous
    // profile's levels would be returned.
    mUpgradeCache.clear();
    // GetGems and GetMode create their defaults if the new profile lacks them, so the hook always
    // receives concrete values.
    if (mHooks.profileSwitched) mHooks.profileSwitched(GetGems(), GetMode());
    RefreshNames();
}

void TDProfile::SwitchProfile(const std::u16string& name)
{
    mSelectedName = name;
    // A name not yet in the store is appended and selected. This is what makes CreateProfile work,
    // and the skeleton is then added before the save.
    mStore.SelectProfile(name);
    EnsureSkeleton();
    Save();
    AfterSwitch();
}

void TDProfile::CreateProfile(const std::u16string& name)
{
    SwitchProfile(name);
    EnsureSkeleton();
}

bool TDProfile::RenameProfile(const std::u16string& newName)
{
    if (!mStore.RenameCurrentProfile(newName)) return false;
    // Selecting the renamed element again keeps the store's current pointer on it. The upgrade
    // cache is kept because the profile itself is unchanged.
    mStore.SelectProfile(newName);
    Save();
    RefreshNames();
    return true;
}

void TDProfile::DeleteSelectedProfile()
{
    mStore.DeleteProfile(mSelectedName);
    // The store has already picked a new current profile (the first remaining one or a new
    // placeholder). It gets its defaults before being read.
    EnsureSkeleton();
    const std::vector<std::u16string> names = mStore.GetProfileNames();
    // Only the placeholder is left, so it stays current and the selection is emptied.
    if (names.size() < 2) {
        SwitchProfile(mStore.GetCurrentProfileName());
        mSelectedName.clear();
    } else {
        // Index 1 is the first selectable profile after the placeholder.
        SwitchProfile(names[1]);
    }
    RefreshNames();
}

void TDProfile::ResetCurrentProfile()
{
    // The profile is dropped and started afresh under the same name, so that
    // a reset never deletes a named profile from the list.
    const std::u16string name = mStore.GetCurrentProfileName();
    mStore.DeleteProfile(name);
    // Re-selecting appends a new empty element, so the reset profile moves to the end of document
    // order.
    mStore.SelectProfile(name);
    EnsureSkeleton();
    // The old element's upgrade levels must not outlive it in the cache.
    mUpgradeCache.clear();
    Save();
    RefreshNames();
}

// ---- level records ----

XMLElement* TDProfile::FindLevel(int episode, int level, int mode)
{
    XMLElement* levels = Child("levels");
    for (XMLElement* record = levels->FirstChildElement("level"); record;
         record = record->NextSiblingElement("level")) {
        // A record matches only when level, episode and mode all agree. A missing attribute reads
        // 0, so a bare record matches level 0 of episode 0 in mode 0.
        if (ReadInt(record, "n") == level && ReadInt(record, "episode") == episode && ReadInt(record, "mode") == mode)
            return record;
    }
    // Lookups that find nothing append a record, so GetLevelResult and GetLevelStars also add
    // empty records, which are saved with the next save.
    XMLElement* record = levels->InsertNewChildElement("level");
    record->SetAttribute("n", level);
    record->SetAttribute("episode", episode);
    record->SetAttribute("mode", mode);
    return record;
}

TDLevelResult TDProfile::GetLevelResult(int episode, int level, int mode)
{
    const XMLElement* record = FindLevel(episode, level, mode);
    TDLevelResult result;
    result.kills = ReadInt(record, "kills");
    result.combo = ReadInt(record, "combo");
    result.healthBonus = ReadInt(record, "healthBonus");
    result.stars = ReadInt(record, "stars");
    result.gems = ReadInt(record, "gems");
    result.high = ReadInt(record, "high");
    result.mode = ReadInt(record, "mode");
    return result;
}

int TDProfile::GetLevelStars(int episode, int level, int mode)
{
    return ReadInt(FindLevel(episode, level, mode), "stars");
}

bool TDProfile::StoreLevelResult(int episode, int level, int mode, const TDLevelResult& result)
{
    XMLElement* record = FindLevel(episode, level, mode);
    // The last play's values overwrite the old ones, while the score and stars below only ever
    // rise.
    record->SetAttribute("combo", result.combo);
    record->SetAttribute("kills", result.kills);
    record->SetAttribute("healthBonus", result.healthBonus);
    record->SetAttribute("gems", result.gems);
    // The score is kills plus the health bonus. For example, 120 + 30 = 150 is stored only if the
    // old "high" was below 150.
    const int score = AddClamped(result.kills, result.healthBonus);
    if (score > ReadInt(record, "high")) record->SetAttribute("high", score);
    if (result.stars > ReadInt(record, "stars")) record->SetAttribute("stars", result.stars);
    Profile()->SetAttribute("lastEpisode", episode);
    // The gems of every finished play count, not only improvements.
    XMLElement* gems = Child("gems");
    gems->SetAttribute("amount", AddClamped(ReadInt(gems, "amount"), result.gems));
    // False means the document holds the result but the file was not written.
    return Save();
}

int TDProfile::GetTotalStars(int episode) const
{
    const XMLElement* levels = Profile()->FirstChildElement("levels");
    if (!levels) return 0;
    int total = 0;
    // Every child element is counted, whatever its name. Modes are not filtered, so normal and
    // hardcore stars of an episode add up.
    for (const XMLElement* record = levels->FirstChildElement(); record; record = record->NextSiblingElement()) {
        if (episode == -1 || ReadInt(record, "episode") == episode) total = AddClamped(total, ReadInt(record, "stars"));
    }
    return total;
}

int TDProfile::GetLastEpisode() const
{
    return ReadInt(Profile(), "lastEpisode");
}

// ---- plain values ----

int TDProfile::GetMode()
{
    XMLElement* mode = Profile()->FirstChildElement("mode");
    if (!mode) {
        mode = Child("mode");
        // The default 0 is written so that the element exists for the next save.
        mode->SetAttribute("v", 0);
    }
    return ReadInt(mode, "v");
}

void TDProfile::SetMode(int mode)
{
    Child("mode")->SetAttribute("v", mode);
    Save();
}

int TDProfile::GetGems()
{
    XMLElement* gems = Profile()->FirstChildElement("gems");
    if (!gems) {
        gems = Child("gems");
        gems->SetAttribute("amount", 0);
    }
    return ReadInt(gems, "amount");
}

void TDProfile::SetGems(int gems)
{
    // The value is stored as given, unlike AddGems, which saturates.
    Child("gems")->SetAttribute("amount", gems);
    Save();
}

void TDProfile::AddGems(int gems)
{
    XMLElement* element = Child("gems");
    element->SetAttribute("amount", AddClamped(ReadInt(element, "amount"), gems));
    Save();
}

namespace {

float GetVolume(XMLElement* profile, const char* name)
{
    XMLElement* element = profile->FirstChildElement(name);
    if (!element) {
        element = profile->InsertNewChildElement(name);
        // A missing element defaults to full volume ("1.000000"). An existing value that does not
        // parse reads 0.0, because of the fallback below.
        WriteFloat(element, "v", 1.0f);
    }
    return ReadFloat(element, "v", 0.0f);
}

} // namespace

float TDProfile::GetMusicVolume()
{
    return GetVolume(Profile(), "music");
}

void TDProfile::SetMusicVolume(float volume)
{
    WriteFloat(Child("music"), "v", volume);
    Save();
}

float TDProfile::GetSoundVolume()
{
    return GetVolume(Profile(), "sound");
}

void TDProfile::SetSoundVolume(float volume)
{
    WriteFloat(Child("sound"), "v", volume);
    Save();
}

bool TDProfile::GetFullscreen()
{
    XMLElement* fs = Profile()->FirstChildElement("fs");
    if (!fs) {
        fs = Child("fs");
        // The default is the window's current state. Without the hook the window counts as
        // windowed, so the default is false.
        WriteFlag(fs, "v", !(mHooks.isWindowed ? mHooks.isWindowed() : true));
    }
    return ReadFlag(fs, "v");
}

void TDProfile::SetFullscreen(bool fullscreen)
{
    WriteFlag(Child("fs"), "v", fullscreen);
    Save();
}

// ---- episode counters and events ----

int TDProfile::GetEpisodeVisited(int episode, int mode) const
{
    return ReadInt(Profile()->FirstChildElement("episodeVisited"), VisitedName(episode, mode).c_str());
}

void TDProfile::SetEpisodeVisited(int episode, int mode, int count)
{
    Child("episodeVisited")->SetAttribute(VisitedName(episode, mode).c_str(), count);
    Save();
}

bool TDProfile::IsEventSeen(int event) const
{
    return ReadFlag(Profile()->FirstChildElement("episodeVisited"), EventName(event).c_str());
}

void TDProfile::MarkEventSeen(int event)
{
    WriteFlag(Child("episodeVisited"), EventName(event).c_str(), true);
    Save();
}

// ---- tutorial ----

bool TDProfile::IsTutorialEnabled() const
{
    const XMLElement* tutorial = Profile()->FirstChildElement("tutorial");
    // A missing tutorial element means enabled. An element without "avail" reads false.
    return tutorial ? ReadFlag(tutorial, "avail") : true;
}

void TDProfile::SetTutorialEnabled(bool enabled)
{
    WriteFlag(Child("tutorial"), "avail", enabled);
    Save();
}

XMLElement* TDProfile::TutorialItem(const char* item, const char* keyName, const std::string& key, bool numeric,
                                    const char* valueName, bool& created)
{
    XMLElement* tutorial = Profile()->FirstChildElement("tutorial");
    created = false;
    if (!tutorial) {
        tutorial = Child("tutorial");
        // A newly created tutorial element is marked available, matching what IsTutorialEnabled
        // reports when it is missing.
        WriteFlag(tutorial, "avail", true);
        created = true;
    }
    for (XMLElement* element = tutorial->FirstChildElement(item); element;
         element = element->NextSiblingElement(item)) {
        const char* value = element->Attribute(keyName);
        if (!value) continue;
        // Step ids compare as numbers, parameter names as text.
        if (numeric ? tdsheet::ParseInt(value) == tdsheet::ParseInt(key) : key == value) return element;
    }
    // No match was found, so the item is appended with value 0, and created tells the caller to
    // save.
    XMLElement* element = tutorial->InsertNewChildElement(item);
    element->SetAttribute(keyName, key.c_str());
    element->SetAttribute(valueName, 0);
    created = true;
    return element;
}

int TDProfile::GetTutorialParam(const std::string& name)
{
    bool created = false;
    const XMLElement* param = TutorialItem("param", "name", name, false, "v", created);
    const int value = ReadInt(param, "v");
    // A save happens only when something was created, so reading existing items does not write the
    // file.
    if (created) Save();
    return value;
}

void TDProfile::SetTutorialParam(const std::string& name, int value)
{
    bool created = false;
    TutorialItem("param", "name", name, false, "v", created)->SetAttribute("v", value);
    Save();
}

int TDProfile::GetTutorialStepState(int id)
{
    bool created = false;
    const XMLElement* step = TutorialItem("step", "id", std::to_string(id), true, "state", created);
    const int state = ReadInt(step, "state");
    if (created) Save();
    return state;
}

void TDProfile::SetTutorialStepState(int id, int state)
{
    bool created = false;
    TutorialItem("step", "id", std::to_string(id), true, "state", created)->SetAttribute("state", state);
    Save();
}

// ---- upgrades ----

int TDProfile::GetUpgradeLevel(int id)
{
    // Bought upgrades never apply to hardcore.
    return BattleMode() == kHardcore ? -1 : GetStoredUpgradeLevel(id);
}

int TDProfile::GetStoredUpgradeLevel(int id)
{
    // A cached value, including a cached -1, skips the document entirely until AfterSwitch or a
    // reset clears the cache.
    if (const auto cached = mUpgradeCache.find(id); cached != mUpgradeCache.end()) return cached->second;
    mUpgradeCache[id] = -1;
    XMLElement* upgrades = Profile()->FirstChildElement("upgrades");
    if (upgrades) {
        for (const XMLElement* upgrade = upgrades->FirstChildElement(); upgrade;
             upgrade = upgrade->NextSiblingElement()) {
            // Every child of "upgrades" is scanned, whatever its name. A matching entry without
            // "level" reads -1, meaning nothing bought.
            if (ReadInt(upgrade, "id") == id) return mUpgradeCache[id] = ReadInt(upgrade, "level", -1);
        }
        return -1;
    }
    // With no "upgrades" element yet, one is built that lists every catalogue entry at -1 and is
    // saved at once. With no catalogue, the element stays empty.
    upgrades = Child("upgrades");
    if (mCatalogue) {
        for (const TDUpgradeEntry& entry : mCatalogue->Entries()) {
            XMLElement* upgrade = upgrades->InsertNewChildElement("upgrade");
            upgrade->SetAttribute("id", entry.id);
            upgrade->SetAttribute("level", -1);
        }
    }
    Save();
    return -1;
}

void TDProfile::SetUpgradeLevel(int id, int level)
{
    // The cache is updated first, so reads after this call never see the old level.
    mUpgradeCache[id] = level;
    XMLElement* upgrades = Child("upgrades");
    XMLElement* found = nullptr;
    for (XMLElement* upgrade = upgrades->FirstChildElement("upgrade"); upgrade && !found;
         upgrade = upgrade->NextSiblingElement("upgrade")) {
        if (ReadInt(upgrade, "id") == id) found = upgrade;
    }
    if (!found) {
        found = upgrades->InsertNewChildElement("upgrade");
        found->SetAttribute("id", id);
    }
    found->SetAttribute("level", level);
    Save();
}

// ---- owned build spots ----

void TDProfile::AddOwnedSpot(const std::string& name, int episode, int level)
{
    // Spots are appended without a duplicate check. Each one records the battle mode it was bought
    // in.
    XMLElement* spot = Child("owned")->InsertNewChildElement("spot");
    spot->SetAttribute("name", name.c_str());
    spot->SetAttribute("episode", episode);
    spot->SetAttribute("level", level);
    spot->SetAttribute("mode", BattleMode());
    Save();
}

bool TDProfile::IsSpotOwned(const std::string& name, int episode, int level) const
{
    const XMLElement* owned = Profile()->FirstChildElement("owned");
    if (!owned) return false;
    const bool hardcore = BattleMode() == kHardcore;
    for (const XMLElement* spot = owned->FirstChildElement("spot"); spot; spot = spot->NextSiblingElement("spot")) {
        const char* spotName = spot->Attribute("name");
        if (!spotName || name != spotName) continue;
        if (ReadInt(spot, "episode") != episode || ReadInt(spot, "level") != level) continue;
        // Only hardcore against non-hardcore is told apart. For example, a spot stored in mode 1
        // counts as owned while playing mode 0.
        if ((ReadInt(spot, "mode") == kHardcore) == hardcore) return true;
    }
    return false;
}
