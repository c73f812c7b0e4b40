/*
 * Checks how levels are read and turned into walking paths. The tests run the XML reader's paths,
 * limits, clamping and point index, then the path graph's link lengths, lanes and routes, then
 * whole battles whose enemies walk those lanes. TDPathGeometry keeps routes and lanes per level
 * and can also load them from a binary cache. The lane builder is compared bit for bit with
 * StepByStepLane, a plain reference. A lazily built battle must match, frame by frame, one whose
 * lanes were prepared at start.
 */
#include "BattleFixture.h"

#include "TD/Battle/TDHypot.h"
#include "TD/Battle/TDLevelReader.h"
#include "TD/Battle/TDPathGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// A failed parse is recorded as a test failure, but the level is still returned, so the test goes
// on to its own checks.
TDLevel ParsedLevel(const std::string& xml)
{
    TDLevel level;
    EXPECT_TRUE(TDLevelReader::Parse(xml, level));
    return level;
}

TEST(LevelReaderTest, AddressesAndStartGold)
{
    // Of the first argument, 2 selects the normal folder and 3 the hardcore one, and the cache
    // path takes 0 to the normal folder. The other two numbers are printed one higher with two
    // digits: 1 and 9 become 02 and 10.
    EXPECT_EQ(TDLevelReader::LevelPath(2, 1, 9), u"td/levels_normal/level_02_10.xml");
    EXPECT_EQ(TDLevelReader::LevelPath(3, 1, 9), u"td/levels_hardcore/level_02_10.xml");
    EXPECT_EQ(TDLevelReader::CachePath(0, 0, 4), u"td/levels_normal/level_01_05.cache");

    // The start gold is the budget raised by the bonus: 150 × 1.1 gives 165, and 150 × 1.15, which
    // is 172.5, gives 172.
    for (const auto& [bonus, gold] : {std::pair{0.1f, 165}, std::pair{0.15f, 172}}) {
        TDBattleServices services;
        // A structured binding is copied into an init-capture because the lambda reads it after
        // the loop variable is rebound.
        services.applyGlobalUpgrades = [bonus = bonus](TDMap& map) { map.budgetBonus = bonus; };
        Battle battle(1, services);
        // The reader accepts spaces around the budget number.
        ASSERT_TRUE(battle.Start("<map><budget> 150 </budget></map>"));
        EXPECT_EQ(battle.map->economy.gold, gold) << bonus;
    }
}

TEST(LevelReaderTest, SpotsPointsAndArtwork)
{
    // The first spot has a cost, so it is not available. The second is an <other> element: it
    // still counts as a spot and is named by its index. The artwork folder keeps the <li> path
    // from td/ on and drops the file name.
    const TDLevel level = ParsedLevel(
        "<map><li>D:\\work/td/data/levels/l2/art.psd</li><points><p x='1.5' y='2' id='7'><param name='goal' value='1'/></p>"
        "</points><spots><spot x='10' y='20'><param name='cost_gold' value='50'/><param name='cost_real' value='2'/>"
        "</spot><other x='5' y='6'/></spots></map>");
    ASSERT_EQ(level.points.size(), 1u);
    EXPECT_EQ(level.GoalPoint(), &level.points[0]);
    EXPECT_EQ(level.SpawnPoint(), nullptr);
    ASSERT_EQ(level.spots.size(), 2u);
    EXPECT_FALSE(level.spots[0].available);
    EXPECT_EQ(level.spots[0].goldCost, 50);
    EXPECT_EQ(level.spots[0].realCost, 2);
    EXPECT_TRUE(level.spots[1].available);
    EXPECT_EQ(level.spots[1].name, "#1");
    EXPECT_EQ(level.artworkFolder, "td/data/levels/l2");
}

// The reader's index by id finds what a look through the list finds: the
// first point of a shared id, and nothing for an id no point has.
TEST(LevelReaderTest, PointsAreFoundByIdTheFirstOfASharedOneFirst)
{
    // Id 9 is used twice, the fifth point has no id, and one id is negative.
    const std::string xml = "<map><points><p id='9' x='1' y='1'/><p id='2' x='2' y='2'/>"
                            "<p id='9' x='3' y='3'/><p id='-4' x='4' y='4'/><p x='5' y='5'/></points></map>";
    const TDLevel level = ParsedLevel(xml);
    ASSERT_EQ(level.pointsById.size(), 5u);
    // This copy has its index cleared, so its lookups can only search the list.
    TDLevel unindexed = ParsedLevel(xml);
    unindexed.pointsById.clear();
    // The cast gives both pointers one type, so the braced list can form an initializer_list.
    for (const TDLevel* searched : {&level, static_cast<const TDLevel*>(&unindexed)}) {
        EXPECT_EQ(searched->FindPoint(9), &searched->points[0]);
        EXPECT_EQ(searched->FindPointIndex(2), 1);
        EXPECT_EQ(searched->FindPointIndex(-4), 3);
        EXPECT_EQ(searched->FindPointIndex(0), 4) << "a point without an id has id 0";
        EXPECT_EQ(searched->FindPoint(3), nullptr);
        EXPECT_EQ(searched->FindPointIndex(100), -1);
    }
}

TEST(LevelReaderTest, BrokenOrMissingLevelIsNeverWon)
{
    // The XML is left unclosed, so Start fails. Running two seconds afterwards must not reach a
    // won screen.
    Battle broken;
    EXPECT_FALSE(broken.Start("<map><points>"));
    broken.Run(2.0f);
    EXPECT_EQ(broken.map->ScreenState(), TDMap::Playing);

    TDBattleServices services;
    // When the file read fails, LoadLevel returns false and the map stays in Playing with no
    // result kind.
    services.readFile = [](const std::u16string&, std::string&) { return false; };
    Battle missing(1, services);
    EXPECT_FALSE(missing.map->LoadLevel(1, 0, 0));
    missing.Run(2.0f);
    EXPECT_EQ(missing.map->ScreenState(), TDMap::Playing);
    EXPECT_EQ(missing.map->resultKind, 0);
}

// Lists beyond the level limits are cut there, so one file cannot make the
// field take minutes or gigabytes.
TEST(LevelReaderTest, ListsAreCutAtTheLevelLimits)
{
    auto repeat = [](const std::string& element, size_t count) {
        std::string out;
        for (size_t i = 0; i < count; ++i) out += element;
        return out;
    };
    // Each list gets a few elements more than its limit, and the first spot gets 20 params more
    // than kParams.
    const std::string entry = "<e id='1' x='0'/>";
    std::string params;
    for (size_t i = 0; i < TDLevelLimits::kParams + 20; ++i)
        params += "<p name='n" + std::to_string(i) + "' value='1'/>";
    const TDLevel lists = ParsedLevel(
        "<map><points>" + repeat("<p x='1' y='2'/>", TDLevelLimits::kPoints + 3) + "</points><links>" +
        repeat("<l sid='1' eid='2'/>", TDLevelLimits::kLinks + 3) + "</links><spots><spot>" + params + "</spot>" +
        repeat("<spot x='1'/>", TDLevelLimits::kSpots + 3) + "</spots><waves>" +
        repeat("<wave>" + entry + "</wave>", TDLevelLimits::kWaves + 3) + "</waves></map>");
    EXPECT_EQ(lists.points.size(), TDLevelLimits::kPoints);
    EXPECT_EQ(lists.links.size(), TDLevelLimits::kLinks);
    EXPECT_EQ(lists.spots.size(), TDLevelLimits::kSpots);
    // The names n0 to n(kParams − 1) are kept and the next one is dropped, so the first kParams
    // params in file order survive.
    EXPECT_TRUE(lists.spots[0].Params().Has("n" + std::to_string(TDLevelLimits::kParams - 1)));
    EXPECT_FALSE(lists.spots[0].Params().Has("n" + std::to_string(TDLevelLimits::kParams)));
    EXPECT_EQ(lists.waves.size(), TDLevelLimits::kWaves);

    // Entries: at most so many per wave, and so many in the level; a wave
    // left without any is dropped like an empty one.
    const size_t fullWaves = TDLevelLimits::kEntries / TDLevelLimits::kEntriesPerWave;
    // The test writes fullWaves + 1 waves, each with kEntriesPerWave + 7 entries. Every wave is
    // cut to kEntriesPerWave, and the last one, left without entries, is expected to be dropped.
    const TDLevel entries = ParsedLevel(
        "<map><waves>" + repeat("<wave>" + repeat(entry, TDLevelLimits::kEntriesPerWave + 7) + "</wave>", fullWaves + 1) +
        "</waves></map>");
    ASSERT_EQ(entries.waves.size(), fullWaves);
    for (const auto& wave : entries.waves) EXPECT_EQ(wave->entries.size(), TDLevelLimits::kEntriesPerWave);
}

// Numbers are clamped on reading: no sum of them overflows, and gold held at
// the int range instead of wrapping.
TEST(LevelReaderTest, NumbersAreClampedAndGoldSaturates)
{
    // Each value sits at or beyond the int or float range. The expectations show where it lands:
    // the level timeout gives kSeconds, a wave timeout gives 0 to 2 × kSeconds, gold values give
    // ±kGold, and an entry's x gives kTimePosition.
    const TDLevel level = ParsedLevel(
        "<map><budget>-2147483648</budget><spots><spot x='1e30' y='-1e30'>"
        "<p name='cost_gold' value='1e20'/><p name='cost_real' value='-1e20'/></spot></spots>"
        "<waves timeout='1e30'><wave timeout='2147483647' wipeAward='2147483647' scale='1e30'>"
        "<e x='3e38' y='-3e38'/></wave><wave timeout='-2147483648' wipeAward='-2147483648'><e/></wave>"
        "</waves></map>");
    const int seconds = TDLevelLimits::kSeconds;
    EXPECT_EQ(level.budget, -TDLevelLimits::kGold);
    EXPECT_EQ(level.wavesOffset, static_cast<float>(seconds));
    ASSERT_EQ(level.waves.size(), 2u);
    EXPECT_EQ(level.waves[0]->timeout, 2 * seconds);
    EXPECT_EQ(level.waves[1]->timeout, 0);
    EXPECT_EQ(level.waves[0]->wipeAward, TDLevelLimits::kGold);
    EXPECT_EQ(level.waves[1]->wipeAward, -TDLevelLimits::kGold);
    EXPECT_EQ(level.waves[0]->scale, TDLevelLimits::kScale);
    EXPECT_EQ(level.waves[0]->entries[0]->x, TDLevelLimits::kTimePosition);
    EXPECT_EQ(level.waves[0]->entries[0]->y, -TDLevelLimits::kCoordinate);
    EXPECT_EQ(level.spots[0].x, TDLevelLimits::kCoordinate);
    EXPECT_EQ(level.spots[0].goldCost, TDLevelLimits::kGold);
    EXPECT_EQ(level.spots[0].realCost, -TDLevelLimits::kGold);

    // The largest budget with a large bonus starts within range.
    TDBattleServices services;
    // A budget of INT32_MAX raised by a bonus of 1e30 must saturate to INT32_MAX. It must not wrap
    // or be left undefined by a float-to-int conversion.
    services.applyGlobalUpgrades = [](TDMap& map) { map.budgetBonus = 1e30f; };
    Battle rich(1, services);
    ASSERT_TRUE(rich.Start("<map><budget>2147483647</budget></map>"));
    EXPECT_EQ(rich.map->economy.gold, INT32_MAX);

    // INT32_MAX − 5 plus INT32_MAX saturates at INT32_MAX. INT32_MIN + 5 minus INT32_MAX saturates
    // at INT32_MIN. Spending INT32_MIN from INT32_MIN adds 2^31 and lands exactly on 0. For gems,
    // 3 minus INT32_MIN would be 2^31 + 3, so it stops at INT32_MAX and the spend still reports
    // success.
    TDEconomy economy;
    economy.gold = INT32_MAX - 5;
    economy.AddGold(INT32_MAX, "wipe");
    EXPECT_EQ(economy.gold, INT32_MAX);
    economy.gold = INT32_MIN + 5;
    economy.SpendGold(INT32_MAX);
    EXPECT_EQ(economy.gold, INT32_MIN);
    economy.SpendGold(INT32_MIN);
    EXPECT_EQ(economy.gold, 0);
    economy.gems = 3;
    EXPECT_TRUE(economy.SpendGems(INT32_MIN));
    EXPECT_EQ(economy.gems, INT32_MAX);
}

TEST(PathGraphTest, LinkLengthLeavesOutTheLastTenth)
{
    // The link runs straight along x for 100 units. The second link ends at id 9, which no point
    // has.
    const TDLevel level = ParsedLevel("<map><points><p x='0' y='0' id='1'/><p x='100' y='0' id='2'/></points>"
                                      "<links><l sid='1' eid='2' anchor_x='50' anchor_y='0'/>"
                                      "<l sid='1' eid='9' anchor_x='0' anchor_y='0'/></links></map>");
    // The full length is 100, and LinkLength reports 90 of it.
    EXPECT_NEAR(TDPathGraph::LinkLength(level, level.links[0]), 90.0f, 1e-3f);
    // A link naming a missing point has no curve at all.
    EXPECT_EQ(TDPathGraph::LinkLength(level, level.links[1]), 0.0f);
    EXPECT_TRUE(TDPathGraph::ComputeLane(level, level.links[1], 0).empty());
    // Neighbours still lists 9 from the link, even though no point has that id, and FindRoute
    // finds no way to it.
    EXPECT_EQ(TDPathGraph::Neighbours(level, 1), (std::vector<int>{2, 9}));
    EXPECT_EQ(TDPathGraph::FindRoute(level, 1, 9), std::vector<int>());
}

TEST(PathGraphTest, LaneOffsetsSideAndDirection)
{
    // The link runs along +x, so the normal (−dy, dx) points along +y and a lane's y equals its
    // offset.
    const TDLevel level = ParsedLevel("<map><points><p x='0' y='0' id='1'/><p x='100' y='0' id='2'/></points>"
                                      "<links><l sid='1' eid='2' anchor_x='50' anchor_y='0'/></links></map>");
    struct Case { float entryY; int offset; float laneY; };
    // Entry y maps to a lane offset: −65 gives 0, 0 gives −20, and −130 gives 20.
    for (const Case& c : {Case{-65.0f, 0, 0.0f}, Case{0.0f, -20, -20.0f}, Case{-130.0f, 20, 20.0f}}) {
        TDSpawnEntry entry;
        entry.y = c.entryY;
        EXPECT_EQ(entry.LaneOffset(), c.offset);
        const TDPolyline lane = TDPathGraph::ComputeLane(level, level.links[0], c.offset);
        // Sampling every twentieth of the length gives about 20 samples plus the end, hence the
        // range 20 to 22.
        ASSERT_GE(lane.size(), 20u);
        ASSERT_LE(lane.size(), 22u);
        // Samples run from the link's start to its end, displaced along the normal (0, 1).
        EXPECT_NEAR(lane.front().x, 0.0f, 1e-3f);
        EXPECT_NEAR(lane.back().x, 100.0f, 1e-3f);   // the link's end, not the last sample before it
        for (const TDPathSample& sample : lane) EXPECT_NEAR(sample.y, c.laneY, 1e-3f);
        // Sample 10 is halfway along, so near x 50.
        EXPECT_NEAR(lane[10].x, 50.0f, 1.0f);
    }
}

TEST(PathGraphTest, WalkersCrossLinkChangesWithoutJumping)
{
    // Curved and straight links: every lane ends on its link's end point.
    Battle battle;
    // The first two links bend through off-line anchors. The last link has its anchor on the line,
    // so it is straight.
    ASSERT_TRUE(battle.Start("<map><points><p x='0' y='300' id='1'><param name='spawn' value='1'/></p>"
                             "<p x='300' y='100' id='2'/><p x='600' y='300' id='4'/>"
                             "<p x='900' y='300' id='3'><param name='goal' value='1'/></p></points>"
                             "<links><l sid='1' eid='2' anchor_x='50' anchor_y='100'/>"
                             "<l sid='2' eid='4' anchor_x='550' anchor_y='100'/>"
                             "<l sid='4' eid='3' anchor_x='750' anchor_y='300'/></links><waves>" +
                             Battle::Wave(1, 1) + "</waves></map>"));
    for (int link = 0; link < 3; ++link) {
        const TDLink& l = battle.map->level.links[static_cast<size_t>(link)];
        const TDPolyline lane = TDPathGraph::ComputeLane(battle.map->level, l, 0);
        const TDPoint* end = battle.map->FindPoint(l.endId);
        ASSERT_FALSE(lane.empty());
        EXPECT_NEAR(lane.back().x, end->x, 1e-2f) << link;
        EXPECT_NEAR(lane.back().y, end->y, 1e-2f) << link;
    }
    // Runs just long enough for the single enemy of the wave to appear.
    battle.Run(0.05f);
    ASSERT_EQ(battle.map->units.size(), 1u);
    const TDUnit& walker = *battle.map->units[0];
    float largest = 0.0f;
    // Steps of 0.01 s for at most 30 s. The move of the frame that leaks is not counted.
    for (int frame = 0; frame < 3000 && battle.map->economy.leaks == 0; ++frame) {
        const float x = walker.x, y = walker.y;
        battle.map->Update(0.01f);
        if (battle.map->economy.leaks == 0) largest = std::max(largest, std::hypot(walker.x - x, walker.y - y));
    }
    EXPECT_EQ(battle.map->economy.leaks, 1);
    EXPECT_LT(largest, 2.0f);   // 0.5 a frame at speed 50, a little more along the curves
}

// A lane built the plain way, one step of t at a time, straight from its
// definition: what the lane builder must give bit for bit, however it
// arranges its work.
TDPolyline StepByStepLane(TDVec2 a, TDVec2 k, TDVec2 b, int offset)
{
    // A quadratic Bézier from a through control point k to b, evaluated at t.
    const auto at = [&](float t) {
        const float u = 1.0f - t;
        return TDVec2{u * u * a.x + 2.0f * t * u * k.x + t * t * b.x, u * u * a.y + 2.0f * t * u * k.y + t * t * b.y};
    };
    const auto displaced = [&](float t, TDVec2& normal) {
        // The tangent comes from a forward difference of 0.01 in t. Near the end, where t + 0.01
        // would reach 1, it uses the chord from t = 0.98 to the point instead.
        const TDVec2 p = at(t), from = t + 0.01f >= 1.0f ? at(0.98f) : p, to = t + 0.01f >= 1.0f ? p : at(t + 0.01f);
        const float dx = to.x - from.x, dy = to.y - from.y, length = TDHypot(dx, dy);
        // The normal is the tangent turned left and made unit length. A degenerate link gets a
        // zero normal, so its lane is not displaced.
        normal = length == 0.0f ? TDVec2{} : TDVec2{-dy / length, dx / length};
        return TDVec2{p.x + offset * normal.x, p.y + offset * normal.y};
    };
    const auto distance = [](TDVec2 p, TDVec2 q) { return TDHypot(q.x - p.x, q.y - p.y); };
    TDVec2 normal;
    float length = 0.0f, t = 0.0f;
    // The length of the displaced curve is summed over steps of 0.0001 in t. The loop ends on the
    // first t above 1.
    for (TDVec2 previous = displaced(0.0f, normal); t <= 1.0f;) {
        t += 0.0001f;
        const TDVec2 point = displaced(t, normal);
        length += distance(previous, point);
        previous = point;
    }
    // Samples are spaced a twentieth of the measured length apart.
    const float step = length / 20.0f;
    TDPolyline lane;
    // Each pass records a sample, then walks t forward until a step's length is covered. The t < 2
    // cap ends the walk where the curve never advances, as on a zero-length link.
    for (t = 0.0f; t <= 1.0f;) {
        const TDVec2 point = displaced(t, normal);
        // The sample stores the normal, then the point, then 0 in the last field.
        lane.push_back({normal.x, normal.y, point.x, point.y, 0.0f});
        float walked = 0.0f;
        TDVec2 previous = point;
        do {
            t += 0.0001f;
            const TDVec2 next = displaced(t, normal);
            walked += distance(previous, next);
            previous = next;
        } while (walked < step && t < 2.0f);
    }
    // Ends the lane exactly on the link's end. A last sample within half a step of the end is
    // replaced by the end, a farther one is followed by it, and a sample exactly on the end is
    // left alone.
    const TDVec2 end = displaced(1.0f, normal);
    const float rest = distance({lane.back().x, lane.back().y}, end);
    if (rest > 0.0f && rest <= 0.5f * step) lane.pop_back();
    if (rest > 0.0f) lane.push_back({normal.x, normal.y, end.x, end.y, 0.0f});
    return lane;
}

TEST(PathGraphTest, LanesAreBuiltBitForBitAsTheirDefinitionSays)
{
    // Straight, curved, bent back on itself, anchored on an end point, and
    // long and uneven.
    const TDLevel level = ParsedLevel(
        "<map><points><p x='0' y='300' id='1'/><p x='400' y='300' id='2'/><p x='300' y='100' id='3'/>"
        "<p x='-700' y='2500' id='4'/></points><links>"
        "<l sid='1' eid='2' anchor_x='200' anchor_y='300'/><l sid='1' eid='3' anchor_x='50' anchor_y='100'/>"
        "<l sid='2' eid='3' anchor_x='900' anchor_y='-400'/><l sid='1' eid='2' anchor_x='400' anchor_y='300'/>"
        "<l sid='3' eid='4' anchor_x='1500' anchor_y='900'/></links></map>");
    // memcmp compares raw bytes, so even a difference in the sign of zero fails.
    const auto same = [](const TDPolyline& lane, const TDPolyline& expected) {
        ASSERT_EQ(lane.size(), expected.size());
        ASSERT_GE(lane.size(), 20u);
        for (size_t i = 0; i < lane.size(); ++i)
            ASSERT_EQ(std::memcmp(&lane[i], &expected[i], sizeof lane[i]), 0)
                << "sample " << i << ": " << lane[i].x << ", " << lane[i].y << " instead of " << expected[i].x << ", "
                << expected[i].y;
    };
    // A link's lanes are built alone or together, in groups and out of order.
    const std::vector<int> offsets = {20, -20, 0, 7, -33};
    for (size_t link = 0; link < level.links.size(); ++link) {
        const TDLink& l = level.links[link];
        const TDPoint& a = *level.FindPoint(l.startId);
        const TDPoint& b = *level.FindPoint(l.endId);
        // ComputeLanes builds every offset in one call. Each result must match both the
        // single-lane call and the reference.
        const std::vector<TDPolyline> together = TDPathGraph::ComputeLanes(level, l, offsets);
        ASSERT_EQ(together.size(), offsets.size());
        for (size_t k = 0; k < offsets.size(); ++k) {
            SCOPED_TRACE("link " + std::to_string(link) + " offset " + std::to_string(offsets[k]));
            const TDPolyline expected = StepByStepLane({a.x, a.y}, {l.anchorX, l.anchorY}, {b.x, b.y}, offsets[k]);
            same(TDPathGraph::ComputeLane(level, l, offsets[k]), expected);
            same(together[k], expected);
        }
    }
}

TEST(PathGraphTest, ZeroLengthLinkAndPositionsPastTheEnd)
{
    // Both ends and the anchor are at (5, 5), so the link has no length.
    const TDLevel level = ParsedLevel("<map><points><p x='5' y='5' id='1'/><p x='5' y='5' id='2'/></points>"
                                      "<links><l sid='1' eid='2' anchor_x='5' anchor_y='5'/></links></map>");
    const TDPolyline lane = TDPathGraph::ComputeLane(level, level.links[0], 20);
    // A zero-length lane still has a start and an end sample.
    ASSERT_EQ(lane.size(), 2u);
    EXPECT_EQ(lane[0].x, 5.0f);
    // A position past 1 stays on the lane's last sample. An empty lane gives the origin.
    const TDVec2 past = TDPathGraph::Interpolate(lane, 1.05f);
    EXPECT_EQ(past.x, 5.0f);
    EXPECT_EQ(TDPathGraph::Interpolate({}, 0.5f).x, 0.0f);
}

TEST(PathGraphTest, EqualRoutesGoThroughTheEarlierPoint)
{
    // The route through 2 and the route through 3 have the same length.
    const std::string links = "<links><l sid='1' eid='2'/><l sid='1' eid='3'/><l sid='2' eid='4'/><l sid='3' eid='4'/></links>";
    // The tie goes to the point listed first in <points>, as the two orders below show, not to the
    // smaller id.
    const TDLevel upperFirst = ParsedLevel("<map><points><p x='0' y='0' id='1'/><p x='100' y='-100' id='2'/>"
                                           "<p x='100' y='100' id='3'/><p x='200' y='0' id='4'/></points>" + links + "</map>");
    EXPECT_EQ(TDPathGraph::FindRoute(upperFirst, 1, 4), (std::vector<int>{1, 2, 4}));
    const TDLevel lowerFirst = ParsedLevel("<map><points><p x='0' y='0' id='1'/><p x='100' y='100' id='3'/>"
                                           "<p x='100' y='-100' id='2'/><p x='200' y='0' id='4'/></points>" + links + "</map>");
    EXPECT_EQ(TDPathGraph::FindRoute(lowerFirst, 1, 4), (std::vector<int>{1, 3, 4}));
    // A shorter detour wins over fewer points.
    const TDLevel detour = ParsedLevel("<map><points><p x='0' y='0' id='1'/><p x='50' y='1' id='2'/>"
                                       "<p x='100' y='0' id='4'/><p x='9' y='900' id='3'/></points>"
                                       "<links><l sid='1' eid='3'/><l sid='3' eid='4'/><l sid='1' eid='2'/><l sid='2' eid='4'/>"
                                       "</links></map>");
    EXPECT_EQ(TDPathGraph::FindRoute(detour, 1, 4), (std::vector<int>{1, 2, 4}));
}

TEST(PathGraphTest, RoutesAreFoundOncePerLevelAndKeptUntilItEnds)
{
    const TDLevel level = ParsedLevel("<map><points><p x='0' y='0' id='1'/><p x='100' y='0' id='2'/>"
                                      "<p x='200' y='0' id='3'/><p x='900' y='0' id='7'/></points>"
                                      "<links><l sid='1' eid='2'/><l sid='2' eid='3'/></links></map>");
    // Routes are kept by their ends and the straight flag, and the references returned stay valid.
    TDPathGeometry geometry;
    const std::vector<int>& route = geometry.Route(level, 1, 3);
    EXPECT_EQ(route, (std::vector<int>{1, 2, 3}));
    // Later routes do not move the earlier ones: enemies keep them.
    const std::vector<int>& straight = geometry.Route(level, 1, 3, true);
    EXPECT_EQ(straight, (std::vector<int>{1, 3}));
    EXPECT_EQ(geometry.Route(level, 7, 3), std::vector<int>());   // no link reaches it
    EXPECT_EQ(geometry.Route(level, 3, 3), std::vector<int>{3});   // already there: no route to walk
    // Asking again returns the same stored vector, and it still holds its first value.
    EXPECT_EQ(&geometry.Route(level, 1, 3), &route);
    EXPECT_EQ(&geometry.Route(level, 1, 3, true), &straight);
    EXPECT_EQ(route, (std::vector<int>{1, 2, 3}));
}

TEST(PathGraphTest, EnemyWalksALinkAgainstItsDirection)
{
    // The only link runs from the goal to the spawn point.
    Battle battle;
    // The enemy spawns at x 300, and its only way to the goal at x 0 is the reversed link.
    ASSERT_TRUE(battle.Start("<map><points><p x='0' y='300' id='2'><param name='goal' value='1'/></p>"
                             "<p x='300' y='300' id='1'><param name='spawn' value='1'/></p></points>"
                             "<links><l sid='2' eid='1' anchor_x='150' anchor_y='300'/></links>" +
                             std::string("<waves>") + Battle::Wave(1, 1) + "</waves></map>"));
    battle.Run(1.0f);
    ASSERT_EQ(battle.map->units.size(), 1u);
    const TDUnit& unit = *battle.map->units[0];
    // After one second it has moved left along the line and kept y at 300.
    EXPECT_GT(unit.x, 200.0f);
    EXPECT_LT(unit.x, 260.0f);
    EXPECT_NEAR(unit.y, 300.0f, 1e-3f);
    battle.Run(6.0f);
    EXPECT_EQ(battle.map->economy.leaks, 1);
}

TEST(PathGraphTest, SecondGoalAndMissingLanesStayInsidePathData)
{
    // Two goals: routes end at the first; its lanes are computed when asked for.
    Battle battle;
    // The first goal, at x 100, ends the routes. Both enemies leak there.
    ASSERT_TRUE(battle.Start("<map><points><p x='0' y='0' id='1'><param name='spawn' value='1'/></p>"
                             "<p x='100' y='0' id='2'><param name='goal' value='1'/></p>"
                             "<p x='200' y='0' id='3'><param name='goal' value='1'/></p></points>"
                             "<links><l sid='1' eid='2' anchor_x='50' anchor_y='0'/><l sid='2' eid='3' anchor_x='150' anchor_y='0'/>"
                             "</links><waves>" + Battle::Wave(1, 2) + "</waves></map>"));
    battle.Run(5.0f);
    EXPECT_EQ(battle.map->economy.leaks, 2);
    EXPECT_NE(battle.map->geometry.Find(0, 0), nullptr);
}

TEST(PathGraphTest, LanesBuiltOnDemandAreTheOnesPreparedAtTheStart)
{
    // A second wave walks offset 20 (y -130); it starts long after the first.
    const std::string level =
        Battle::Track(Battle::Wave(1, 2) + "<wave timeout='900' spawn='1'><unit id='1' x='0' y='-130'/></wave>");
    TDBattleServices onDemand;
    onDemand.lanesOnDemand = true;
    Battle prepared, lazy(1, onDemand);
    ASSERT_TRUE(prepared.Start(level));
    ASSERT_TRUE(lazy.Start(level));
    EXPECT_NE(prepared.map->geometry.Find(1, 20), nullptr);
    // The lazy map starts with no lanes stored at all.
    EXPECT_TRUE(lazy.map->geometry.Records().empty());

    bool secondLinkWaited = false;
    // Both maps step 0.01 s until two enemies have leaked or 20 s have passed. Every enemy's
    // position must match bit for bit on each frame.
    for (int frame = 0; frame < 2000 && prepared.map->economy.leaks < 2; ++frame) {
        prepared.map->Update(0.01f);
        lazy.map->Update(0.01f);
        ASSERT_EQ(lazy.map->units.size(), prepared.map->units.size());
        bool onFirstLink = true;
        for (size_t i = 0; i < prepared.map->units.size(); ++i) {
            const TDUnit& a = *prepared.map->units[i];
            const TDUnit& b = *lazy.map->units[i];
            ASSERT_EQ(std::bit_cast<uint32_t>(b.x), std::bit_cast<uint32_t>(a.x)) << "frame " << frame << " enemy " << i;
            ASSERT_EQ(std::bit_cast<uint32_t>(b.y), std::bit_cast<uint32_t>(a.y)) << "frame " << frame << " enemy " << i;
            // The test treats x below 400 as being on the first link.
            onFirstLink = onFirstLink && b.x < 400.0f;
        }
        // The second link's lanes come when the first enemy reaches it, with
        // the link's lane of every offset the level's entries use.
        const bool built = lazy.map->geometry.Find(1, 0) != nullptr;
        // Records that, while every enemy was still on the first link, the second link had not
        // been built yet.
        if (onFirstLink && !lazy.map->units.empty()) secondLinkWaited = secondLinkWaited || !built;
        if (!onFirstLink) {
            ASSERT_TRUE(built) << "frame " << frame;
        }
    }
    EXPECT_EQ(lazy.map->economy.leaks, 2);
    EXPECT_TRUE(secondLinkWaited);
    // Both links get lanes for offsets 0 and 20, the ones the level's entries use.
    for (const int link : {0, 1})
        for (const int offset : {0, 20})
            ASSERT_NE(lazy.map->geometry.Find(link, offset), nullptr) << link << " " << offset;
    // No entry walks offset −20, so its lane is never built.
    EXPECT_EQ(lazy.map->geometry.Find(0, -20), nullptr);
}

std::string CacheBytes(const std::vector<int32_t>& ints)
{
    // The ints are copied in host byte order, four bytes each.
    std::string bytes(ints.size() * 4, '\0');
    std::memcpy(bytes.data(), ints.data(), bytes.size());
    return bytes;
}

int32_t Bits(float value)
{
    // Returns the float's bit pattern as an int, so it can sit in the int list.
    int32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return bits;
}

TEST(PathCacheTest, ReadsRecordsAndRejectsDamagedFiles)
{
    // One record: link 0, one pair, one lane at offset 20 with two samples.
    const std::vector<int32_t> good = {1, 0, 1, 5, Bits(1.5f), 1, 20, 2,
                                       Bits(0.0f), Bits(0.0f), Bits(1.0f), Bits(3.0f), Bits(4.0f),
                                       Bits(7.0f), Bits(0.0f), Bits(1.0f), Bits(5.0f), Bits(6.0f)};
    const std::string bytes = CacheBytes(good);
    TDPathGeometry geometry;
    ASSERT_TRUE(geometry.ReadCache(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 1));
    const TDPolyline* lane = geometry.Find(0, 20);
    ASSERT_NE(lane, nullptr);
    ASSERT_EQ(lane->size(), 2u);
    EXPECT_EQ((*lane)[0].ny, 1.0f);
    EXPECT_EQ((*lane)[0].x, 3.0f);
    EXPECT_EQ((*lane)[1].extra, 7.0f);
    EXPECT_EQ(geometry.Records()[0].pairs[0].second, 1.5f);

    struct Bad { const char* why; std::string bytes; size_t links; };
    // Index 7 is the sample count, and index 11 is the first sample's x.
    std::vector<int32_t> hugeCount = good;
    hugeCount[7] = 0x7fffffff;
    std::vector<int32_t> notFinite = good;
    notFinite[11] = Bits(std::numeric_limits<float>::infinity());
    const Bad bad[] = {{"truncated", bytes.substr(0, bytes.size() - 1), 1},
                       {"trailing bytes", bytes + "x", 1},
                       {"link outside the level", bytes, 0},
                       {"sample count beyond the file", CacheBytes(hugeCount), 1},
                       {"infinite value", CacheBytes(notFinite), 1},
                       {"empty", "", 1}};
    for (const Bad& b : bad) {
        EXPECT_FALSE(geometry.ReadCache(reinterpret_cast<const uint8_t*>(b.bytes.data()), b.bytes.size(), b.links))
            << b.why;
        // Each rejected read also leaves no records, even though the good read before it had
        // stored one.
        EXPECT_TRUE(geometry.Records().empty()) << b.why;
    }
}

} // namespace
