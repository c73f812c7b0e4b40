#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class TDWaveProto;

// One enemy of a wave: when it enters (x on the wave's time axis), which lane
// it walks (y), and what became of it.
struct TDSpawnEntry {
    enum State { NotSpawned = -1, Killed = 2, Escaped = 3, Spawned = 7 };

    int state = NotSpawned;
    int id = 0;
    int level = 0;   // the "upgrade" value
    float x = 0.0f;
    float y = 0.0f;
    bool spawned = false;
    TDWaveProto* wave = nullptr;

    // Lane offset of the entry's enemies: (int)((-y - 65) / 65 * 20).
    int LaneOffset() const;
    // Seconds after the wave start at which the entry spawns.
    float SpawnTime(float scale, int timeout) const { return scale * (x / 45.0f) + timeout; }
};

// A wave of the level file. Entries are held by pointer because enemies and
// carriers keep references to them while the wave appends released enemies.
class TDWaveProto {
public:
    virtual ~TDWaveProto() = default;

    float time = 0.0f;
    int started = 0;
    int spawner = 0;
    int timeout = 0;
    int wipeAward = 0;
    int linked = -1;
    float scale = 1.0f;
    int spawnCount = 0;
    bool wipePaid = false;   // the wipe award is paid at most once
    std::vector<std::unique_ptr<TDSpawnEntry>> entries;

    // Reads the wave's attributes and at most `maxEntries` entries, with
    // every number clamped to the level limits; answers how many entry
    // elements were left out.
    size_t LoadFromXML(const tinyxml2::XMLElement& element, size_t maxEntries);
    bool IsFinished() const;
    // Every entry killed (none escaped, none pending).
    bool IsWiped() const;
    // Appends an entry for an enemy created during play (carrier, portal, raised).
    TDSpawnEntry& AppendSpawned(int id, int level, float y);
    // Earliest spawn time of the wave: timeout + min(0, smallest x) / 45.
    float FirstSpawnTime() const;
};
