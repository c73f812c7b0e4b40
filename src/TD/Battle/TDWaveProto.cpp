/*
 * Loads a wave and its spawn entries from level XML with each number held to the level limits, and
 * judges the wave from its entries' states. Entries added by AppendSpawned join the same list, so
 * IsFinished and IsWiped wait for them too.
 */
#include "TD/Battle/TDWaveProto.h"

#include "Core/Base/Log.h"
#include "TD/Battle/TDLevel.h"

#include <algorithm>
#include <cmath>
#include <tinyxml2.h>

int TDSpawnEntry::LaneOffset() const
{
    // Example: y = -130 gives (130 - 65) / 65 * 20 = 20, y = -65 gives 0, and y = 0 gives -20.
    return static_cast<int>((-y - 65.0f) / 65.0f * 20.0f);
}

namespace {

float ClampedFloat(const tinyxml2::XMLElement& element, const char* name, float limit)
{
    // A missing or unreadable attribute reads as 0, and a non-finite value becomes 0 instead of a
    // limit.
    const float value = element.FloatAttribute(name, 0.0f);
    return std::isfinite(value) ? std::clamp(value, -limit, limit) : 0.0f;
}

int ClampedInt(const tinyxml2::XMLElement& element, const char* name, int limit)
{
    return std::clamp(element.IntAttribute(name, 0), -limit, limit);
}

} // namespace

size_t TDWaveProto::LoadFromXML(const tinyxml2::XMLElement& element, size_t maxEntries)
{
    timeout = ClampedInt(element, "timeout", TDLevelLimits::kSeconds);
    spawner = element.IntAttribute("spawn", 0);
    wipeAward = ClampedInt(element, "wipeAward", TDLevelLimits::kGold);
    scale = ClampedFloat(element, "scale", TDLevelLimits::kScale);
    // Only a present attribute overwrites linked, so a wave without one keeps its -1.
    if (element.Attribute("linked")) linked = element.IntAttribute("linked", 0);
    // A scale of 0 would make every SpawnTime equal the timeout, so it falls back to 1.
    if (scale == 0.0f) scale = 1.0f;
    KV_LOG(u"LOADED ENEMY WAVE=(timeout=%d, spawner=%d)\n") << timeout << spawner;
    size_t skipped = 0;
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Entries past the cap are still counted so that the return value tells how many were left
        // out.
        if (entries.size() >= maxEntries) {
            ++skipped;
            continue;
        }
        auto entry = std::make_unique<TDSpawnEntry>();
        entry->level = child->IntAttribute("upgrade", 0);
        entry->id = child->IntAttribute("id", 0);
        entry->x = ClampedFloat(*child, "x", TDLevelLimits::kTimePosition);
        entry->y = ClampedFloat(*child, "y", TDLevelLimits::kCoordinate);
        entry->wave = this;
        entries.push_back(std::move(entry));
    }
    spawnCount = 0;
    return skipped;
}

bool TDWaveProto::IsFinished() const
{
    // An empty wave counts as finished, and also as wiped, because all_of holds when there are no
    // entries.
    return std::all_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry->state == TDSpawnEntry::Killed || entry->state == TDSpawnEntry::Escaped;
    });
}

bool TDWaveProto::IsWiped() const
{
    return std::all_of(entries.begin(), entries.end(),
                       [](const auto& entry) { return entry->state == TDSpawnEntry::Killed; });
}

TDSpawnEntry& TDWaveProto::AppendSpawned(int id, int level, float y)
{
    auto entry = std::make_unique<TDSpawnEntry>();
    entry->id = id;
    entry->level = level;
    entry->x = -1.0f;
    entry->y = y;
    entry->spawned = true;
    entry->wave = this;
    // The entry is held by unique_ptr, so the returned reference survives later appends that grow
    // the vector.
    entries.push_back(std::move(entry));
    return *entries.back();
}

float TDWaveProto::FirstSpawnTime() const
{
    float smallest = 0.0f;
    // smallest starts at 0, so only a negative x moves the time earlier. For example, a timeout of
    // 10 and a smallest x of -90 give 10 - 2 = 8.
    for (const auto& entry : entries) smallest = std::min(smallest, entry->x);
    return timeout + smallest / 45.0f;
}
