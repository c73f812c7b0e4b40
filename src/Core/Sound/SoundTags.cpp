/*
 * Loads a semicolon-separated sound table into entries, preloads each entry's sample through the
 * sound system, and plays sounds by tag. Load trims the whole text, splits it into lines and
 * passes each non-empty line to ParseLine. Play searches the entries in load order. The destructor
 * gives the samples back to the sound system only while that system still exists.
 */
#include "Core/Sound/SoundTags.h"

#include "Core/Base/StringConvert.h"
#include "Core/File/Path.h"
#include "Core/Sound/Sound.h"
#include "Core/Sound/SoundSystem.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace qv {
namespace {

// Spaces, tabs and the carriage returns of a table saved with CRLF line ends.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    // The length runs from the first kept character to the last: " ab\r" keeps positions 1 to 2,
    // giving "ab".
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Empty parts are kept: "a;;b" gives "a", "" and "b"; a trailing separator adds an empty last
// part, and "" gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Locale-independent decimal number; 0 when the field holds none.
float ParseNumber(const std::string& field)
{
    const char* begin = field.data();
    const char* end = begin + field.size();
    // from_chars accepts a leading minus but not a plus, so the plus is skipped first. Parsing
    // stops at the first non-number character: "1.5x" gives 1.5, while "" and "x" give 0.
    if (begin != end && *begin == '+') ++begin;
    float value = 0.0f;
    if (std::from_chars(begin, end, value).ec != std::errc()) return 0.0f;
    return value;
}

} // namespace

SoundTags::~SoundTags()
{
    if (!SoundSystem::HasInstance()) return;
    for (const auto& entry : mEntries)
        if (entry->sound) SoundSystem::Instance().ReleaseSound(entry->sound);
}

std::vector<std::type_index> SoundTags::GetDependencies() const
{
    return {std::type_index(typeid(SoundSystem))};
}

void SoundTags::Load(const std::u16string& path)
{
    const std::string text = Trim(file::ReadTextFile(path));
    for (const std::string& line : Split(text, '\n'))
        if (!line.empty()) ParseLine(line);
}

void SoundTags::ParseLine(std::string line)
{
    // Every space is removed, including those inside a field, so a file "big bang.wav" becomes
    // "bigbang.wav".
    line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
    std::vector<std::string> fields = Split(line, ';');
    for (std::string& field : fields) field = Trim(field);
    // Padding to five fields means indexes 0 to 3 can be read on a short line; the missing fields
    // are empty.
    fields.resize(std::max<size_t>(fields.size(), 5));

    // atoi gives 0 for an empty or non-numeric group. The group is recorded before the comment
    // check, so comment lines register their group too.
    const int group = std::atoi(fields[3].c_str());
    mGroups[group] = 2;
    if (!fields[0].empty() && fields[0][0] == '#') return;

    auto entry = std::make_unique<SoundEntry>();
    entry->tag = base::ConvertToWide(fields[0]);
    entry->file = base::ConvertToWide(fields[1]);
    entry->level = ParseNumber(fields[2]);
    entry->group = group;
    if (!fields[1].empty()) entry->sound = SoundSystem::Instance().CreateSound(kSoundFolder + fields[1]);
    mEntries.push_back(std::move(entry));
}

bool SoundTags::Play(const std::u16string& tag)
{
    for (const auto& entry : mEntries) {
        // An entry whose sample did not load is passed over like one without a file.
        if (entry->tag != tag || entry->file.empty() || !entry->sound || !entry->sound->HasSample()) continue;
        // The volume comes from the sound system; the entry's own level plays no part here.
        entry->sound->FadeTo(SoundSystem::Instance().GetSoundVolume(), 0.0f);
        entry->sound->Play();
        return true;
    }
    return false;
}

void SoundTags::PlayMusic(const std::u16string& track)
{
    SoundSystem& system = SoundSystem::Instance();
    system.SetPlaylist({base::ConvertToNarrow(track)});
    system.SetMusicVolume(system.GetMusicVolume());
}

} // namespace qv
