// The sim's command-file reader on arbitrary bytes, then every command it
// read run on a small level in play: no command may crash the battlefield,
// whatever spot, tower, tier, spell or point it names.
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDSimulation.h"
#include "TD/Data/TDProtoTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The table is built on the first call only and is never deleted, so the reference stays valid for
// every run of the fuzzer.
const TDProtoTable& Protos()
{
    static TDProtoTable* table = [] {
        auto* protos = new TDProtoTable;
        // Each of the three tables is semicolon-separated, with a header row. Decimals are written
        // with a comma, as in "0,5". Row 101 of the second table has 100 as its parent. The third
        // table holds rows 2000 and 3000: 2000 is the ammoid of both second-table rows, and 3000
        // is the spell row the map is given.
        protos->Build("id;parent;levelid;health;speed;cost;strength;dropChance\n"
                      "1;-1;0;30;60;1;1;100\n",
                      "id;parent;type;levelid;require;r;strength;cooldown;speed;ammoid;cost;air;tierUpdates;tierCost\n"
                      "100;-1;1;0;0;300;10;0,5;-1;2000;10;1;2;5\n"
                      "101;100;0;1;0;300;20;0,5;-1;2000;20;1;0;0\n",
                      "id;r;cooldown;speed\n2000;40;0;0\n3000;60;2;0,5\n");
        return protos;
    }();
    return *table;
}

// One path runs from spawn point 1 at (0,300) to goal point 2 at (800,300). There are two building
// spots, the second with a gold cost of 20, and two waves, so commands meet both spawning and idle
// moments.
const char kLevel[] =
    "<map><budget>500</budget><points><p x='0' y='300' id='1'><param name='spawn' value='1'/></p>"
    "<p x='800' y='300' id='2'><param name='goal' value='1'/></p></points>"
    "<links><l sid='1' eid='2' anchor_x='400' anchor_y='300'/></links>"
    "<spots><spot x='300' y='250'/><spot x='500' y='350'><param name='cost_gold' value='20'/></spot></spots>"
    "<waves><wave timeout='1'><e id='1' x='0'/><e id='1' x='45'/></wave><wave timeout='2'><e id='1'/></wave>"
    "</waves></map>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Parse errors are collected but not checked: whatever commands a malformed file still yields
    // are run.
    std::vector<std::string> errors;
    const std::vector<TDSimCommand> commands =
        ParseSimCommands(std::string_view(reinterpret_cast<const char*>(data), size), errors);
    TDBattleServices services;
    services.protos = &Protos();
    TDMap map(services);
    // This is the single spell row; its id 3000 is defined in the third proto table.
    map.spellRows = {{3000, "", "", 1, 0}};
    // The fixed level must always load; failing here is a fault of the harness, not a finding on
    // the input.
    if (!map.StartLevelFromText(kLevel)) __builtin_trap();
    float clock = 0.0f;
    size_t next = 0;
    // The step is a fixed 0.05 s for at most 200 frames (10 s of game time). The loop stops as
    // soon as every command has run, after the Update of that frame.
    for (int frame = 0; frame < 200 && next < commands.size(); ++frame, clock += 0.05f) {
        // Commands run in file order, each in the first frame whose clock has reached its time.
        // For example, time 0.12 runs at clock 0.15. A command whose time is below its
        // predecessor's runs right after that predecessor.
        for (; next < commands.size() && commands[next].time <= clock; ++next) ExecuteSimCommand(map, commands[next]);
        map.Update(0.05f);
    }
    return 0;
}
