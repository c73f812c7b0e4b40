#pragma once
#include "TD/Battle/TDMap.h"
#include "TD/Data/TDProto.h"
#include "TD/Data/TDProtoTable.h"

#include <memory>
#include <string>

// A battlefield over sheets given as text, for rule tests.
struct Battle {
    // Enemy types: 1 walker (health 100, speed 50, cost 10, leak damage 1),
    // 2 dropper (dropChance 100), 3 straight flyer, 4 fire-only, 5 ice,
    // 6 exploder, 11 carried unit, 12 carrier, 39 raised.
    static constexpr const char* kUnits =
        "id;parent;levelid;health;speed;cost;strength;dropChance;air;straight;carrier;fps;r;cooldown;explodeStr;"
        "explodeRadius;ice;fire_dmg_only;raiseDead\n"
        "1;-1;0;100;50;10;1;0;0;0;0;10;0;0;0;0;0;0;0\n"
        "2;-1;0;40;50;5;2;100;0;0;0;10;0;0;0;0;0;0;0\n"
        "3;-1;0;60;50;12;3;0;1;1;0;10;0;0;0;0;0;0;0\n"
        "4;-1;0;100;50;10;1;0;0;0;0;10;0;0;0;0;0;1;0\n"
        "5;-1;0;100;50;10;1;0;0;0;0;10;0;0;0;0;1;0;0\n"
        "6;-1;0;100;50;10;1;0;0;0;0;10;0;0;30;50;0;0;0\n"
        "11;-1;0;20;50;2;1;0;0;0;0;10;0;0;0;0;0;0;0\n"
        "12;-1;0;80;40;15;2;0;0;0;1;10;0;0;0;0;0;0;0\n"
        "39;-1;0;50;50;0;1;0;0;0;0;10;0;0;0;0;0;0;0\n";
    // Towers: 100 instant (r 200, strength 10, cooldown 2, tiers 1 and 2, no
    // air), 200 straight shot (speed 1000, ammo r 40), 210 homing shot, 300 gold tower (health 20),
    // 400 dot tower, 500 magic boost, 600 tiers whose "require" loop, 700 teleport (instant), 800 lobbed shells
    // (ammo 2003, strength 30, burst radius 40).
    static constexpr const char* kTowers =
        "id;parent;type;levelid;require;r;strength;cooldown;speed;aimed;ammoid;cost;air;tierUpdates;tierK;tierCost;"
        "goldIncome;health;dot;stun;hold;boostTower;teleportEnemy\n"
        "100;-1;1;0;0;200;10;2;-1;0;2000;100;0;0;0;0;0;0;0;0;0;0;0\n"
        "101;100;0;1;0;240;20;1;-1;0;2000;150;0;0;0;0;0;0;0;0;0;0;0\n"
        "102;100;0;2;1;280;30;1;-1;0;2000;200;0;0;0;0;0;0;0;0;0;0;0\n"
        "200;-1;1;0;0;400;20;1;1000;0;2000;100;1;0;0;0;0;0;0;0;0;0;0\n"
        "210;-1;1;0;0;400;20;1;400;1;2001;100;1;0;0;0;0;0;0;0;0;0;0\n"
        "300;-1;1;0;0;400;-1;1;0;0;0;80;0;0;0;0;10;20;0;0;0;0;0\n"
        "400;-1;1;0;0;300;5;1;-1;0;2000;100;1;0;0;0;0;0;1;0;0;0;0\n"
        "500;-1;1;0;0;200;-1;0;50;0;0;100;0;0;0;0;0;0;0;0;0;1;0\n"
        "600;-1;1;0;0;200;10;1;-1;0;2000;100;0;1;0,5;30;0;0;0;0;0;0;0\n"
        "601;600;0;1;2;200;10;1;-1;0;2000;100;0;0;0;0;0;0;0;0;0;0;0\n"
        "602;600;0;2;1;200;10;1;-1;0;2000;100;0;0;0;0;0;0;0;0;0;0;0\n"
        "700;-1;1;0;0;300;5;1;-1;0;2000;100;0;0;0;0;0;0;0;0;0;0;1\n"
        "800;-1;1;0;0;300;30;3;100;0;2003;100;0;0;0;0;0;0;0;0;0;0;0\n";
    // Ammo, and the rows of the spells (area diameter 200): 9001 splash
    // (strength 30, lasting 2 s, cooldown 10), 9002 hold (3 s), 9003 tower
    // boost (half again, 4 s), 9004 splash lasting 0 s.
    static constexpr const char* kAmmo = "id;r;onHit;strength;speed;cooldown;splash;hold;boostTower\n"
                                         "2000;40;;0;0;0;0;0;0\n2001;40;;0;0;0;0;0;0\n2003;40;;0;0;0;0;0;0\n"
                                         "9001;200;;30;2;10;1;0;0\n9002;200;;0;3;5;0;1;0\n"
                                         "9003;0;;50;4;8;0;0;1\n9004;200;;20;0;3;1;0;0\n";
    // Spell buttons: key 0 splash, 1 hold, 3 the splash of no duration, 4 the tower boost.
    static std::vector<TDSpellSheetRow> SpellRows()
    {
        return {{9001, "", "", 0, 0}, {9002, "", "", 1, 0}, {9004, "", "", 3, 0}, {9003, "", "", 4, 0}};
    }

    explicit Battle(int mode = 1, TDBattleServices services = {})
    {
        protos.Build(kUnits, kTowers, kAmmo);
        services.protos = &protos;
        map = std::make_unique<TDMap>(std::move(services));
        map->mode = mode;
    }

    bool Start(const std::string& xml) { return map->StartLevelFromText(xml); }

    void Run(float seconds, float dt = 0.01f)
    {
        for (float t = 0.0f; t < seconds; t += dt) map->Update(dt);
    }

    // A straight track: spawn 1 at (0, 300), point 2 at (400, 300), goal 3 at
    // (800, 300); spots at (400, 250) and (600, 350), both free.
    static std::string Track(const std::string& waves, const std::string& spotParams = "",
                             const std::string& wavesAttributes = "")
    {
        const std::string neutral = "<param name=\"radius_mult\" value=\"1\"/><param name=\"damage_mult\" value=\"1\"/>"
                                    "<param name=\"income_mult\" value=\"1\"/>" + spotParams;
        return "<map><budget>1000</budget><points>"
               "<point x=\"0\" y=\"300\" id=\"1\"><param name=\"spawn\" value=\"1\"/></point>"
               "<point x=\"400\" y=\"300\" id=\"2\"/>"
               "<point x=\"800\" y=\"300\" id=\"3\"><param name=\"goal\" value=\"1\"/></point></points>"
               "<links><link sid=\"1\" eid=\"2\" anchor_x=\"200\" anchor_y=\"300\"/>"
               "<link sid=\"2\" eid=\"3\" anchor_x=\"600\" anchor_y=\"300\"/></links>"
               "<spots><spot x=\"400\" y=\"250\">" + neutral + "</spot><spot x=\"600\" y=\"350\">" + neutral +
               "</spot></spots><waves " + wavesAttributes + ">" + waves + "</waves></map>";
    }

    // One wave of enemies of `id` spawning one second apart, far in the future
    // unless `timeout` says otherwise.
    static std::string Wave(int id, int count, int timeout = 0, int wipe = 0)
    {
        std::string text = "<wave timeout=\"" + std::to_string(timeout) + "\" spawn=\"1\" wipeAward=\"" +
                           std::to_string(wipe) + "\">";
        for (int i = 0; i < count; ++i)
            text += "<unit id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(45 * i) + "\" y=\"-65\"/>";
        return text + "</wave>";
    }

    // Spawns an enemy directly at the spawn point (outside any wave timing).
    TDUnit& Spawn(int id, float x = -1.0f, float y = -1.0f)
    {
        TDWaveProto& wave = *map->level.waves.front();
        TDSpawnEntry& entry = wave.AppendSpawned(id, 0, -65.0f);
        TDUnit& unit = *map->SpawnUnit(entry, *map->level.SpawnPoint());
        if (x >= 0.0f) {
            unit.x = x;
            unit.y = y;
        }
        return unit;
    }

    TDProtoTable protos;
    std::unique_ptr<TDMap> map;
};
