#pragma once
#include "Core/Base/Singletone.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Sound;

namespace qv {

// One line of the sound table.
struct SoundEntry {
    std::u16string tag;
    std::u16string file; // relative to "td/data/sound/"; may be empty
    int group = 0;
    float level = 0.0f;
    Sound* sound = nullptr; // owned by the sound system, released by SoundTags
};

// The sound table: game code plays sounds by tag and never names files.
// Lines are "tag; file; level; group; unused", separated by semicolons;
// a tag starting with "#" makes the line a comment.
class SoundTags : public base::Singletone<SoundTags> {
public:
    static constexpr const char* kSoundFolder = "td/data/sound/";

    ~SoundTags() override;
    std::vector<std::type_index> GetDependencies() const override;

    // Appends the entries of the table at `path` and preloads their samples.
    void Load(const std::u16string& path);
    // Plays the first entry with this tag and a file, at the sound volume; false when there is none.
    bool Play(const std::u16string& tag);
    // Plays one track, repeating, at the music volume.
    void PlayMusic(const std::u16string& track);

    const std::vector<std::unique_ptr<SoundEntry>>& Entries() const { return mEntries; }
    const std::map<int, int>& Groups() const { return mGroups; }

private:
    void ParseLine(std::string line);

    std::vector<std::unique_ptr<SoundEntry>> mEntries;
    std::map<int, int> mGroups;
};

} // namespace qv
