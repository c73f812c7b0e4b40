// Update cost of a crowded battlefield at N and 4N enemies, at game speed 1
// and 2. The enemies carry every ability the battlefield knows: hasters,
// regenerating brutes, straight and path-following flyers, summoners whose
// portals add enemies, healers, invisible walkers, stone golems, hexers
// that weaken towers, veil the enemies around them and raise the dead,
// exploding carriers, fire-only and frost-proof wisps, veilers and
// broodmothers. 100 towers of every kind stand beside the track: homing
// darts, lobbed splash shells that leave burning ground, poison and stun
// shots, root shots, instant teleport beams, gold income and magic boost,
// with their projectiles and the modifiers they leave.
// The 4N field is four times as long (and its enemies four times as fast),
// so that enemies enter it as densely as the N field. The towers beside the
// first screen hold most of them there, though: about 3,700 of the 4,000
// stand on that screen against all 1,000 of N, so the 4N crowd there is two
// to three times as dense, and area effects, abilities and targeting meet
// more enemies each; what is measured is how the frame grows with the
// number of enemies under the same towers.
// Prints, per run: the peak counts, the mean and 99th-percentile update
// time, on the wall clock and in processor time of the thread (on a machine
// shared with other work the wall clock also counts the time the thread
// waited for a core), the cost per enemy, and the heap allocations per frame
// (counted by the replaced global allocator below), over every timed frame
// and over the frames in which no enemy was created (the steady state: an
// enemy that a carrier, a portal or a raiser releases where it finds no
// route to the goal is created and removed at once without entering the
// field, and its creation costs allocations as every enemy's does).

#include "TD/Battle/TDMap.h"
#include "TD/Data/TDProtoTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

namespace {

size_t gAllocations = 0;

} // namespace

// Every allocation of the program goes through these; only the count matters.
void* operator new(size_t size)
{
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// A sheet: the header line, then one row per entry with the named columns
// filled and every other column empty.
std::string Sheet(const std::vector<std::string>& header, const std::vector<Values>& rows)
{
    std::string text;
    for (size_t c = 0; c < header.size(); ++c) text += (c ? ";" : "") + header[c];
    text += "\n";
    for (const Values& values : rows) {
        for (size_t c = 0; c < header.size(); ++c) {
            if (c > 0) text += ';';
            for (const auto& [column, value] : values)
                if (column == header[c]) text += value;
        }
        text += "\n";
    }
    return text;
}

// Health high enough that nobody dies while the frames are timed, except the
// grubs that broodmothers and beetles carry and the imps of the portals.
std::string Units(int speedFactor)
{
    auto unit = [speedFactor](int id, int speed, bool mortal, Values abilities) {
        abilities.insert(abilities.end(), {{"id", std::to_string(id)}, {"parent", "-1"}, {"levelid", "0"},
                                           {"health", mortal ? "25" : "1000000"},
                                           {"speed", std::to_string(speed * speedFactor)}, {"cost", "10"},
                                           {"strength", "1"}, {"fps", "10"}});
        return abilities;
    };
    return Sheet({"id", "parent", "levelid", "health", "speed", "cost", "strength", "fps", "air", "straight", "cooldown",
                  "r", "ammoid", "haste_buff", "fire_dmg_only", "explodeStr", "explodeRadius", "debufftower",
                  "poisonImmun", "regen", "raiseDead", "invisible", "invisibleArea", "blocktower", "healer", "summon",
                  "carrier", "ice", "stone"},
                 {unit(0, 20, true, {}),    // imp: what the portals bring
                  unit(11, 25, true, {}),   // grub: what carriers release
                  unit(39, 20, true, {}),   // risen: what raisers bring back
                  unit(1, 22, false, {{"haste_buff", "1"}, {"cooldown", "6"}, {"r", "120"}}),
                  unit(2, 15, false, {{"regen", "1"}, {"poisonImmun", "1"}, {"cooldown", "1"}}),
                  unit(3, 20, false, {{"air", "1"}, {"straight", "1"}}),
                  unit(4, 18, false, {{"air", "1"}}),
                  unit(5, 16, false, {{"summon", "1"}, {"cooldown", "9"}, {"r", "60"}, {"ammoid", "2101"}}),
                  unit(6, 17, false, {{"healer", "1"}, {"cooldown", "4"}, {"r", "140"}}),
                  unit(7, 21, false, {{"invisible", "1"}, {"cooldown", "5"}}),
                  unit(8, 14, false, {{"stone", "1"}}),
                  unit(9, 17, false, {{"debufftower", "1"}, {"raiseDead", "1"}, {"invisibleArea", "1"}, {"cooldown", "7"},
                                      {"r", "160"}}),
                  unit(10, 15, false, {{"carrier", "1"}, {"explodeStr", "30"}, {"explodeRadius", "80"}}),
                  unit(12, 19, false, {{"fire_dmg_only", "1"}, {"ice", "1"}}),
                  unit(13, 18, false, {{"invisibleArea", "1"}, {"cooldown", "3"}, {"r", "150"}}),   // veiler
                  unit(14, 14, false, {{"carrier", "1"}})});                                           // broodmother
}

// Slow projectiles, so that many are in flight. Darts, shells,
// poison-and-stun shots, root shots, teleport beams, gold
// income and magic boost (which also shows the invisible).
const char* kTowers =
    "id;parent;type;levelid;r;strength;cooldown;speed;aimed;rotating;fps;ammoid;cost;air;splash;firesplash;dot;stun;"
    "hold;goldIncome;health;boostTower;showInvisible;teleportEnemy\n"
    "100;-1;1;0;400;30;0,15;70;1;1;20;2004;10;1;;;;;;;;;;\n"
    "200;-1;1;0;400;60;1;120;;;;2003;10;;1;1;;;;;;;;\n"
    "300;-1;1;0;350;20;0,4;60;;;;2006;10;1;;;1;1;;;;;;\n"
    "350;-1;1;0;350;20;0,5;60;;;;2007;10;;;;;;1;;;;;\n"
    "400;-1;1;0;400;-1;1;0;;;;0;10;;;;;;;5;20;;;\n"
    "500;-1;1;0;300;-1;1;30;;;;0;10;;;;;;;;;1;1;\n"
    "600;-1;1;0;350;25;2;-1;;;;2008;10;;;;;;;;;;;1\n";
const char* kAmmo = "id;r;cooldown;speed\n2003;110;;\n2004;20;;\n2006;40;;\n2007;40;;\n2008;30;;\n2101;40;6;2\n";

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
    // Every ability by turns (the imp and the grub come from portals and carriers).
    static const int kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14};
    // Waves of at most 1,000 entries (a level file's wave holds at most
    // 2,000), all starting with the first.
    std::string wave;
    for (int e = 0; e < enemies; ++e) {
        if (e % 1000 == 0)
            wave += e == 0 ? "<wave timeout='0' spawn='1'>" : "</wave><wave timeout='0' spawn='1' linked='0'>";
        const int id = kTypes[e % 13];
        const float x = 450.0f * e / enemies;   // ten seconds
        const float lane = -130.0f + (e % 5) * 32.5f;
        wave += "<u id='" + std::to_string(id) + "' x='" + std::to_string(x) + "' y='" + std::to_string(lane) + "'/>";
    }
    wave += "</wave>";
    return "<map><budget>100000</budget><points>" + points + "</points><links>" + links + "</links><spots>" + spots +
           "</spots><waves>" + wave + "</waves></map>";
}

// Mean and 99th percentile of per-frame times in milliseconds.
struct Times {
    std::vector<double> ms;

    double Mean() const
    {
        double sum = 0.0;
        for (double v : ms) sum += v;
        return sum / static_cast<double>(ms.size());
    }
    double P99() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    }
};

struct Measure {
    Times wall, cpu;   // per frame
    size_t peakEnemies = 0, peakProjectiles = 0, peakModifiers = 0;
    size_t enemiesSum = 0;
    size_t allocations = 0;
    size_t steadyFrames = 0, steadyAllocations = 0;
};

double ThreadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

Measure Run(int enemies, int length, float speed, int frames)
{
    TDProtoTable protos;
    protos.Build(Units(length), kTowers, kAmmo);
    TDBattleServices services;
    services.protos = &protos;
    TDMap map(services);
    map.StartLevelFromText(StressLevel(enemies, length));
    const int kinds[] = {100, 200, 300, 350, 100, 200, 300, 600, 400, 500};
    for (int s = 0; s < 100; ++s) map.BuildTower(kinds[s % 10], s);
    map.SetGameSpeed(speed);

    const float dt = 1.0f / 60.0f;
    // Every enemy on the field, and the field's lists at their working size.
    for (int i = 0; i < static_cast<int>(12 * 60 / speed); ++i) map.Update(dt);

    Measure m;
    m.wall.ms.reserve(static_cast<size_t>(frames));
    m.cpu.ms.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const int created = map.unitSerial;
        const size_t before = gAllocations;
        const double cpuStart = ThreadMs();
        const auto start = std::chrono::steady_clock::now();
        map.Update(dt);
        const auto end = std::chrono::steady_clock::now();
        const double cpuEnd = ThreadMs();
        const size_t allocated = gAllocations - before;
        m.wall.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        m.cpu.ms.push_back(cpuEnd - cpuStart);
        m.allocations += allocated;
        if (map.unitSerial == created) {
            ++m.steadyFrames;
            m.steadyAllocations += allocated;
        }
        m.peakEnemies = std::max(m.peakEnemies, map.units.size());
        m.peakProjectiles = std::max(m.peakProjectiles, map.bullets.size());
        m.peakModifiers = std::max(m.peakModifiers, map.fieldModifiers.size());
        m.enemiesSum += map.units.size();
    }
    return m;
}

void Print(const char* label, float speed, const Measure& m)
{
    const double frames = static_cast<double>(m.wall.ms.size());
    const double meanEnemies = static_cast<double>(m.enemiesSum) / frames;
    std::printf("%-3s x%.0f  %6zu %6zu %6zu  %7.3f %7.3f  %7.3f %7.3f  %7.3f  %7.1f %7.3f (%zu in %zu frames)\n", label,
                static_cast<double>(speed), m.peakEnemies, m.peakProjectiles, m.peakModifiers, m.wall.Mean(),
                m.wall.P99(), m.cpu.Mean(), m.cpu.P99(), 1000.0 * m.cpu.Mean() / meanEnemies,
                static_cast<double>(m.allocations) / frames,
                m.steadyFrames ? static_cast<double>(m.steadyAllocations) / static_cast<double>(m.steadyFrames) : 0.0,
                m.steadyAllocations, m.steadyFrames);
}

} // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
    if (n <= 0 || frames <= 0) {
        std::fprintf(stderr, "usage: bench_battle [N enemies] [timed frames]\n");
        return 2;
    }
    std::printf("battlefield update, %d timed frames of 1/60 s after the field filled; 100 towers\n", frames);
    std::printf("         peak counts          update ms, wall   update ms, cpu   per enemy  allocations/frame\n");
    std::printf("         enemy  proj.  mods.     mean     p99     mean     p99   us (cpu)     all  steady\n");
    double mean[2][2] = {}, cpu[2][2] = {};
    for (int speed = 1; speed <= 2; ++speed) {
        const Measure small = Run(n, 1, static_cast<float>(speed), frames);
        Print("N", static_cast<float>(speed), small);
        const Measure large = Run(4 * n, 4, static_cast<float>(speed), frames);
        Print("4N", static_cast<float>(speed), large);
        mean[speed - 1][0] = small.wall.Mean();
        mean[speed - 1][1] = large.wall.Mean();
        cpu[speed - 1][0] = small.cpu.Mean();
        cpu[speed - 1][1] = large.cpu.Mean();
    }
    std::printf("cost ratio 4N / N (4.00 = linear): wall %.2f at speed 1, %.2f at speed 2; cpu %.2f and %.2f\n",
                mean[0][1] / mean[0][0], mean[1][1] / mean[1][0], cpu[0][1] / cpu[0][0], cpu[1][1] / cpu[1][0]);
    return 0;
}
