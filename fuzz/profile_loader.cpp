// Feeds arbitrary bytes to the profile store as "profiles.xml", then reads
// every kind of value through TDProfile and the progress rules. A damaged
// store must never crash: it either loads or is flagged as corrupt with the
// placeholder profile current, and whatever it then saves must load cleanly.
#include "Core/Base/StringConvert.h"
#include "FuzzDataRoot.h"
#include "TD/Data/TDEpisodeTable.h"
#include "TD/Progress/Profiles.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Progress/TDProgress.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const std::string& Folder()
{
    // Below the process's own data root in shared memory: the store flushes every save to disk.
    static const std::string folder = [] {
        const std::filesystem::path path = fuzz::DataRoot() / "profiles";
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Folder() + "profiles.xml";
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    file::Profiles store;
    store.SetFolder(std::u16string(Folder().begin(), Folder().end()));
    store.SetSaveAtExit(false);
    store.Load();
    if (!store.GetCurrentProfile()) __builtin_trap();
    if (store.IsProfileCorrupt() && store.GetCurrentProfileName() != file::Profiles::kPlaceholderName)
        __builtin_trap();

    TDEpisodeTable episodes;
    episodes.Parse("0;4;2;0;0\n1;3;1;5;0\n");
    TDProfileHooks hooks;
    hooks.battleMode = [] { return 1; };
    TDProfile profile(store, nullptr, hooks);
    profile.GetMode();
    profile.GetGems();
    profile.GetMusicVolume();
    profile.GetFullscreen();
    profile.GetLastEpisode();
    profile.GetTotalStars(-1);
    profile.GetUpgradeLevel(1);
    profile.IsSpotOwned("a", 0, 0);
    profile.IsEventSeen(0);
    profile.IsTutorialEnabled();
    for (int episode = 0; episode < 2; ++episode) {
        tdprogress::IsEpisodeOpen(episodes, profile, episode);
        tdprogress::IsHardcoreOpen(episodes, profile, episode);
        tdprogress::IsEpisodeNew(episodes, profile, episode);
        for (int level = 0; level < 4; ++level) tdprogress::GetLevelPlate(episodes, profile, episode, 1, level);
    }
    for (const std::u16string& name : store.GetProfileNames()) store.SelectProfile(name);
    store.RenameCurrentProfile(u"renamed");
    store.DeleteProfile(store.GetCurrentProfileName());
    if (!store.GetCurrentProfile()) __builtin_trap();

    // Whatever was read, what the store writes reads back cleanly.
    if (store.Save() != KV_OK) __builtin_trap();
    if (!store.GetBackupPath().empty()) ::unlink(base::ConvertToNarrow(store.GetBackupPath()).c_str());
    file::Profiles reread;
    reread.SetFolder(std::u16string(Folder().begin(), Folder().end()));
    reread.SetSaveAtExit(false);
    reread.Load();
    if (reread.IsProfileCorrupt() || reread.GetCurrentProfileName() != store.GetCurrentProfileName()) __builtin_trap();
    return 0;
}
