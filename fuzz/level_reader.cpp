// Feeds arbitrary bytes to the level reader as a level file, then plays the
// level for a few seconds with a small set of enemy and tower rows. A broken
// level must never crash, hang, or read outside the path data (missing
// points, zero-length links, goals that cannot be reached, huge numbers).
// Seeds (fuzz/corpus/level_reader/) reach waves, wipes, drops, linked waves,
// carriers and summoners with this table: unit 4 always drops a crystal.
#include "TD/Battle/TDLevelReader.h"
#include "TD/Battle/TDMap.h"
#include "TD/Data/TDProtoTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

const TDProtoTable& Protos()
{
    static TDProtoTable* table = [] {
        auto* protos = new TDProtoTable;
        protos->Build("id;parent;levelid;health;speed;cost;strength;carrier;straight;air;r;raiseDead;summon;cooldown;ammoid;"
                      "dropChance\n"
                      "0;-1;0;30;60;1;1;0;0;0;0;0;0;0;0;0\n"
                      "1;-1;0;30;60;1;1;1;0;0;0;0;0;0;0;0\n"
                      "2;-1;0;30;90;1;1;0;1;1;0;0;0;0;0;0\n"
                      "3;-1;0;30;40;1;1;0;0;0;200;1;1;1;3000;0\n"
                      "4;-1;0;20;60;1;1;0;0;0;0;0;0;0;0;100\n"
                      "11;-1;0;10;60;1;1;0;0;0;0;0;0;0;0;0\n"
                      "39;-1;0;10;60;1;1;0;0;0;0;0;0;0;0;0\n",
                      "id;parent;type;r;strength;cooldown;speed;ammoid;cost;air;splash;aimed\n"
                      "100;-1;1;300;10;0,5;-1;2000;0;1;1;0\n"
                      "200;-1;1;300;10;0,5;500;2000;0;1;0;1\n",
                      "id;r;cooldown;speed\n2000;40;0;0\n3000;0;2;0,5\n");
        return protos;
    }();
    return *table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TDBattleServices services;
    services.protos = &Protos();
    TDMap map(services);
    if (!map.StartLevelFromText(text)) return 0;
    for (size_t spot = 0; spot < map.level.spots.size() && spot < 8; ++spot)
        map.BuildTower(spot % 2 ? 200 : 100, static_cast<int>(spot));
    for (int frame = 0; frame < 100 && map.ScreenState() == TDMap::Playing; ++frame) map.Update(0.1f);
    return 0;
}
