#include "TD/Battle/TDWaveProto.h"

#include "Core/Base/Log.h"

#include <algorithm>
#include <cmath>
#include <tinyxml2.h>

int TDSpawnEntry::LaneOffset() const
{
    return static_cast<int>((-y - 65.0f) / 65.0f * 20.0f);
}

void TDWaveProto::LoadFromXML(const tinyxml2::XMLElement& element)
{
    timeout = element.IntAttribute("timeout", 0);
    spawner = element.IntAttribute("spawn", 0);
    wipeAward = element.IntAttribute("wipeAward", 0);
    scale = element.FloatAttribute("scale", 0.0f);
    if (element.Attribute("linked")) linked = element.IntAttribute("linked", 0);
    if (scale == 0.0f || !std::isfinite(scale)) scale = 1.0f;
    KV_LOG(u"LOADED ENEMY WAVE=(timeout=%d, spawner=%d)\n") << timeout << spawner;
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        auto entry = std::make_unique<TDSpawnEntry>();
        entry->level = child->IntAttribute("upgrade", 0);
        entry->id = child->IntAttribute("id", 0);
        entry->x = child->FloatAttribute("x", 0.0f);
        entry->y = child->FloatAttribute("y", 0.0f);
        if (!std::isfinite(entry->x)) entry->x = 0.0f;
        if (!std::isfinite(entry->y)) entry->y = 0.0f;
        entry->wave = this;
        entries.push_back(std::move(entry));
    }
    spawnCount = 0;
}

bool TDWaveProto::IsFinished() const
{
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
    entries.push_back(std::move(entry));
    return *entries.back();
}

float TDWaveProto::FirstSpawnTime() const
{
    float smallest = 0.0f;
    for (const auto& entry : entries) smallest = std::min(smallest, entry->x);
    return timeout + smallest / 45.0f;
}
