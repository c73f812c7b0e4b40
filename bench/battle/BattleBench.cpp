// Update cost of a crowded battlefield at N and 4N enemies. The field holds
// 100 towers of five kinds (splash shots, burning homing shots with damage
// over time, instant stuns, gold income, magic boost), their projectiles and
// the modifiers they leave, and enemies with regeneration and invisibility,
// tough enough to stay on the field while the frames are timed.
// The 4N field is four times as long (and its enemies four times as fast),
// so that enemies stand as densely as in the N field: area effects then hit
// as many enemies per shot in both, and what is measured is how the frame
// grows with the number of enemies. Prints the cost per frame and per enemy
// and the ratio between the sizes: a ratio near 4 is linear growth.

#include "TD/Battle/TDMap.h"
#include "TD/Data/TDProtoTable.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Units(int speedFactor)
{
    const std::string k = std::to_string(speedFactor);
    return "id;parent;levelid;health;speed;cost;strength;dropChance;regen;invisible;cooldown;fps\n"
           "1;-1;0;1000000;" + std::to_string(20 * speedFactor) + ";10;1;0;0;0;0;10\n"
           "2;-1;0;1000000;" + std::to_string(25 * speedFactor) + ";10;1;0;1;0;1;10\n"
           "3;-1;0;1000000;" + std::to_string(15 * speedFactor) + ";10;1;0;0;1;3;10\n";
}
const char* kTowers =
    "id;parent;type;levelid;r;strength;cooldown;speed;aimed;ammoid;cost;air;splash;firesplash;dot;stun;"
    "goldIncome;health;boostTower\n"
    "100;-1;1;0;400;30;0,5;600;0;2000;10;1;1;0;0;0;0;0;0\n"
    "200;-1;1;0;400;10;0,4;500;1;2001;10;1;0;1;1;0;0;0;0\n"
    "300;-1;1;0;350;5;0,3;-1;0;2000;10;1;0;0;0;1;0;0;0\n"
    "400;-1;1;0;400;-1;1;0;0;0;10;0;0;0;0;0;5;20;0\n"
    "500;-1;1;0;300;-1;0;30;0;0;10;0;0;0;0;0;0;0;1\n";
const char* kAmmo = "id;r\n2000;60\n2001;40\n";

// A zigzag track of 12 x `length` rows with 100 spots beside its first
// screen, and one wave of `enemies` spread over ten seconds.
std::string StressLevel(int enemies, int length)
{
    std::string points, links, spots;
    const int rows = 12 * length;
    for (int i = 0; i <= rows; ++i) {
        const float x = (i % 2 == 0) ? 40.0f : 980.0f;
        const float y = 40.0f + i * 55.0f;
        points += "<p id='" + std::to_string(i + 1) + "' x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'>";
        if (i == 0) points += "<param name='spawn' value='1'/>";
        if (i == rows) points += "<param name='goal' value='1'/>";
        points += "</p>";
        if (i > 0)
            links += "<l sid='" + std::to_string(i) + "' eid='" + std::to_string(i + 1) + "' anchor_x='510' anchor_y='" +
                     std::to_string(y - 27.5f) + "'/>";
    }
    for (int s = 0; s < 100; ++s) {
        const float x = 80.0f + (s % 10) * 90.0f;
        const float y = 60.0f + (s / 10) * 60.0f;
        spots += "<spot x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'>"
                 "<param name='radius_mult' value='1'/><param name='damage_mult' value='1'/>"
                 "<param name='income_mult' value='1'/></spot>";
    }
    std::string wave = "<wave timeout='0' spawn='1'>";
    for (int e = 0; e < enemies; ++e) {
        const int id = 1 + e % 3;
        const float x = 450.0f * e / enemies;   // ten seconds
        const float lane = -130.0f + (e % 5) * 32.5f;
        wave += "<u id='" + std::to_string(id) + "' x='" + std::to_string(x) + "' y='" + std::to_string(lane) + "'/>";
    }
    wave += "</wave>";
    return "<map><budget>100000</budget><points>" + points + "</points><links>" + links + "</links><spots>" + spots +
           "</spots><waves>" + wave + "</waves></map>";
}

struct Measure {
    double msPerFrame = 0.0;
    size_t enemies = 0;
    size_t projectiles = 0;
    size_t modifiers = 0;
};

Measure Run(int enemies, int length, int frames)
{
    TDProtoTable protos;
    protos.Build(Units(length), kTowers, kAmmo);
    TDBattleServices services;
    services.protos = &protos;
    TDMap map(services);
    map.StartLevelFromText(StressLevel(enemies, length));
    const int kinds[] = {100, 200, 300, 100, 200, 300, 100, 200, 400, 500};
    for (int s = 0; s < 100; ++s) map.BuildTower(kinds[s % 10], s);

    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 11 * 60; ++i) map.Update(dt);   // every enemy on the field

    Measure measure;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        map.Update(dt);
        measure.projectiles += map.bullets.size();
        measure.modifiers += map.fieldModifiers.size();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    measure.msPerFrame = ms / frames;
    measure.enemies = map.units.size();
    measure.projectiles /= static_cast<size_t>(frames);
    measure.modifiers /= static_cast<size_t>(frames);
    return measure;
}

void Print(const char* label, const Measure& m)
{
    std::printf("%-3s enemies %5zu  towers 100  projectiles ~%4zu  field modifiers ~%4zu  "
                "%8.3f ms/frame  %7.3f us/enemy\n",
                label, m.enemies, m.projectiles, m.modifiers, m.msPerFrame, 1000.0 * m.msPerFrame / m.enemies);
}

} // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 120;
    std::printf("battlefield update, %d frames of 1/60 s after the field filled\n", frames);
    const Measure small = Run(n, 1, frames);
    Print("N", small);
    const Measure large = Run(4 * n, 4, frames);
    Print("4N", large);
    std::printf("cost ratio 4N / N: %.2f (4.00 = linear)\n", large.msPerFrame / small.msPerFrame);
    return 0;
}
