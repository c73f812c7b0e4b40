// Checks the assembled demo data root (build/<preset>/data_root): every file the sheets,
// levels, fonts and sound table name is present, the sheets read without a message, the
// levels fit the episode table and can be routed, and the music decodes.
#include "TD/Data/LocalStrings.h"
#include "TD/Data/TDSheets.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// All checks read the assembled tree in the build directory, not the source tree; the DataRoot
// fixture stops in SetUp when it has not been built.
const fs::path kRoot = fs::path(KV_BINARY_DIR) / "data_root";

// Reads the whole file as bytes and keeps '\r', so callers see the raw line ends; the Windows line
// end count at the bottom depends on that.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Splits on sep and strips trailing '\r' and spaces from each field, so CRLF files split on '\n'
// give clean lines. Empty fields in the middle are kept, but a trailing separator adds none:
// "a;;b;" gives {"a", "", "b"}.
std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    std::stringstream ss(s);
    while (std::getline(ss, cur, sep)) {
        // Only the end of a field is trimmed; leading spaces stay.
        while (!cur.empty() && (cur.back() == '\r' || cur.back() == ' '))
            cur.pop_back();
        out.push_back(cur);
    }
    return out;
}

// Entry names of a layout folder, in file order.
std::vector<std::string> LayoutEntries(const fs::path& folder)
{
    // A layers.xml that fails to load yields an empty list, which callers treat the same as a
    // layout with no entries.
    std::vector<std::string> names;
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile((folder / "layers.xml").string().c_str()) != tinyxml2::XML_SUCCESS)
        return names;
    // Only Layer elements directly under the root that carry a name attribute count; a document
    // without a root element also gives an empty list.
    for (auto* l = doc.RootElement() ? doc.RootElement()->FirstChildElement("Layer") : nullptr; l; l = l->NextSiblingElement("Layer"))
        if (const char* n = l->Attribute("name"))
            names.push_back(n);
    return names;
}

// Frames of one animation of a sprite set: "<set>/<anim>/x" (anim "" = images directly in the set).
size_t FrameCount(const std::vector<std::string>& entries, const std::string& set, const std::string& anim)
{
    // With set "orc" and anim "walk" the prefix is "orc/walk/": "orc/walk/01" counts but
    // "orc/walk/a/01" does not, because no further '/' may follow the prefix. With anim "", only
    // names directly under "orc/" count, so "orc/walk/01" is excluded.
    const std::string prefix = anim.empty() ? set + "/" : set + "/" + anim + "/";
    size_t n = 0;
    for (const std::string& e : entries)
        if (e.rfind(prefix, 0) == 0 && e.find('/', prefix.size()) == std::string::npos)
            ++n;
    return n;
}

// Where the battlefield finds a row's sprite set: a subfolder of a preloaded art folder.
const std::vector<std::string> kPreloaded = {"td/units/t1units", "td/units/t2units", "td/units/t3units", "td/towers/artillery",
                                             "td/towers/dart",   "td/towers/cannon",  "td/towers/support", "td/data/ui_parts"};

// A row's sprite set is a subfolder of a preloaded art folder, or else a layout folder of its
// own ("td/" + the row's "psd"); the entries of the latter are given the set's name as prefix so
// both kinds are counted alike.
bool FindSpriteSet(const std::string& set, std::vector<std::string>& entries)
{
    // The first preloaded folder holding any entry under set + "/" wins, and all of that folder's
    // entries are returned; FrameCount later filters them by prefix.
    for (const std::string& folder : kPreloaded) {
        std::vector<std::string> e = LayoutEntries(kRoot / folder);
        for (const std::string& name : e)
            if (name.rfind(set + "/", 0) == 0) {
                entries = std::move(e);
                return true;
            }
    }
    // The set's own folder lists names without the set prefix, so the prefix is added here to
    // match the preloaded case.
    entries = LayoutEntries(kRoot / "td" / set);
    for (std::string& name : entries)
        name = set + "/" + name;
    // False only when neither lookup found any entry.
    return !entries.empty();
}

class DataRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp ends the test before any sheet is read when the tree is missing.
        ASSERT_TRUE(fs::exists(kRoot / "td/units_sheet.csv")) << "build the data_root target first";
        // BuildFromTexts returns its messages, and SheetsReadWithoutMessagesAndCoverTheGame fails
        // on each one.
        messages = sheets.BuildFromTexts(ReadFile(kRoot / "td/units_sheet.csv"), ReadFile(kRoot / "td/towers_sheet.csv"),
                                         ReadFile(kRoot / "td/ammo_sheet.csv"), ReadFile(kRoot / "td/setup_sheet.csv"));
    }

    // Calls f for every record with the sheet it came from: 0 units, 1 towers, 2 ammo.
    void ForEachProto(const std::function<void(const TDProto&, int sheet)>& f) const
    {
        // Sheet membership is recovered from the raw files by taking each line's leading integer
        // as a row id; a line that does not start with a number adds 0.
        std::set<int> unitIds, towerIds;
        // One loop covers both files through (path, set pointer) pairs.
        for (const auto& [file, ids] : {std::pair{"td/units_sheet.csv", &unitIds}, std::pair{"td/towers_sheet.csv", &towerIds}})
            for (const std::string& line : Split(ReadFile(kRoot / file), '\n'))
                ids->insert(std::atoi(line.c_str()));
        for (const auto& rec : sheets.Protos().Records()) {
            // A record listed in neither the units file nor the towers file is reported as ammo,
            // and children are reported with their parent's sheet.
            const int sheet = unitIds.count(rec->id) ? 0 : (towerIds.count(rec->id) ? 1 : 2);
            f(*rec, sheet);
            for (const auto& child : rec->children)
                f(*child, sheet);
        }
    }

    TDSheets sheets;
    std::vector<std::string> messages;
};

TEST_F(DataRoot, SheetsReadWithoutMessagesAndCoverTheGame)
{
    for (const std::string& m : messages)
        ADD_FAILURE() << m;
    int buildable = 0, unitTypes = 0;
    std::set<std::string> towerTraits, unitTraits;
    ForEachProto([&](const TDProto& p, int sheet) {
        // Rows of type 1 count as buildable towers, and each must have at least two children.
        if (p.type == 1) {
            ++buildable;
            EXPECT_GE(p.children.size(), 2u) << "tower type " << p.id << " has fewer than two upgrade tiers";
        }
        // Only unit rows with levelid 0 count as distinct unit types.
        if (sheet == 0 && p.levelid == 0)
            ++unitTypes;
        auto tower = [&](const TDProto& p) {
            if (p.splash) towerTraits.insert("splash");
            if (p.dot) towerTraits.insert("dot");
            if (p.stun) towerTraits.insert("stun");
            if (p.hold) towerTraits.insert("hold");
            if (p.ammoid == 2003) towerTraits.insert("lobbed");
            if (p.aimed) towerTraits.insert("homing");
            if (p.goldIncome > 0) towerTraits.insert("gold");
            if (p.boostTower) towerTraits.insert("boost");
            if (p.rotating) towerTraits.insert("rotating");
            if (p.teleportEnemy) towerTraits.insert("teleport");
        };
        auto unit = [&](const TDProto& p) {
            const std::pair<bool, const char*> flags[] = {{p.air, "air"}, {p.haste_buff, "haste"}, {p.fire_dmg_only, "fire_only"},
                {p.explodeStr > 0, "explode"}, {p.debufftower, "debuff"}, {p.poisonImmun, "poisonImmun"}, {p.regen, "regen"},
                {p.raiseDead, "raise"}, {p.invisible, "invisible"}, {p.invisibleArea, "invisibleArea"}, {p.blocktower, "block"},
                {p.healer, "healer"}, {p.summon, "summon"}, {p.carrier, "carrier"}, {p.straight, "straight"}, {p.ice, "ice"},
                {p.stone, "stone"}};
            for (const auto& [set, name] : flags)
                if (set) unitTraits.insert(name);
        };
        if (sheet == 1) tower(p);
        if (sheet == 0) unit(p);
    });
    EXPECT_GE(buildable, 4);
    EXPECT_GE(unitTypes, 8);
    // The lambda can insert at most ten different names, so equality means every tower trait
    // occurs on some tower row.
    EXPECT_EQ(towerTraits.size(), 10u) << "tower traits found: " << towerTraits.size();
    // Likewise the flag table lists seventeen names, so every unit ability must occur on some unit
    // row.
    EXPECT_EQ(unitTraits.size(), 17u) << "unit abilities found: " << unitTraits.size();
}

// The campaign: three episodes of eight levels, each with its hardcore set, opened by a rising
// number of stars; every unit type, tower type, ammo row and spell takes part somewhere, and
// every tower and spell is unlocked by some level.
TEST_F(DataRoot, CampaignHasThreeEpisodesAndUsesEveryRow)
{
    // Episodes are indexed 0 to 2 here and numbered 1 to 3 in level file names.
    ASSERT_EQ(sheets.Episodes().Count(), 3);
    for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(sheets.EpisodeLevels(e), 8) << "episode " << e;
        EXPECT_EQ(sheets.EpisodeHardcoreLevels(e), 8) << "episode " << e;
        if (e > 0) {
            // The stars required must rise strictly from one episode to the next.
            EXPECT_GT(sheets.EpisodeStarsRequired(e), sheets.EpisodeStarsRequired(e - 1)) << "episode " << e;
        }
    }

    std::set<int> unitTypes, towerTypes, ammoRows, usedUnits, usedAmmo, unlocked;
    ForEachProto([&](const TDProto& p, int sheet) {
        // Only rows with levelid 0 are collected, so child rows need not appear on their own.
        if (p.levelid != 0)
            return;
        (sheet == 0 ? unitTypes : sheet == 1 ? towerTypes : ammoRows).insert(p.id);
    });
    for (int e = 0; e < 3; ++e)
        for (const char* mode : {"normal", "hardcore"})
            for (int l = 0; l < 8; ++l) {
                char name[64];
                // For e = 0 and l = 2 in normal mode this gives td/levels_normal/level_01_03.xml.
                std::snprintf(name, sizeof name, "td/levels_%s/level_%02d_%02d.xml", mode, e + 1, l + 1);
                tinyxml2::XMLDocument doc;
                // A level that fails to load is skipped here;
                // LevelsFitTheEpisodeTableAndEverySpawnReachesTheGoal asserts that each one loads.
                if (doc.LoadFile((kRoot / name).string().c_str()) != tinyxml2::XML_SUCCESS)
                    continue;
                const auto* waves = doc.RootElement()->FirstChildElement("waves");
                // Every sibling element after the first wave is read as a wave, and each child
                // element of a wave contributes its id attribute.
                for (auto* w = waves ? waves->FirstChildElement("wave") : nullptr; w; w = w->NextSiblingElement())
                    for (auto* u = w->FirstChildElement(); u; u = u->NextSiblingElement())
                        usedUnits.insert(u->IntAttribute("id"));
            }
    ForEachProto([&](const TDProto& p, int sheet) {
        if (sheet == 0 && p.carrier && usedUnits.count(p.id))
            usedUnits.insert(11);   // a carrier lets its brood (unit 11) loose when it dies
        // Ammo counts as used when a tower row or a unit row that appears in some wave references
        // it.
        if (p.ammoid != 0 && (sheet == 1 || usedUnits.count(p.id)))
            usedAmmo.insert(p.ammoid);
    });
    // Each unlocks.csv row carries a comma-separated list of unlocked ids in its third field.
    for (const std::string& line : Split(ReadFile(kRoot / "td/unlocks.csv"), '\n')) {
        const std::vector<std::string> f = Split(line, ';');
        if (f.size() >= 3)
            for (const std::string& id : Split(f[2], ','))
                if (!id.empty())
                    unlocked.insert(std::atoi(id.c_str()));
    }
    for (const std::string& line : Split(ReadFile(kRoot / "td/spells_sheet.csv"), '\n')) {
        const std::vector<std::string> f = Split(line, ';');
        // Spell rows start with "spell" and need six fields. Their second field is the id, which
        // counts as used ammo and must be unlocked.
        if (f.size() >= 6 && f[0] == "spell") {
            usedAmmo.insert(std::atoi(f[1].c_str()));
            EXPECT_TRUE(unlocked.count(std::atoi(f[1].c_str()))) << "spell " << f[1] << " is never unlocked";
        }
    }
    // Every top-level row must take part: unit types through waves, tower types through unlocks,
    // and ammo through towers, wave units or spells.
    for (int id : unitTypes)
        EXPECT_TRUE(usedUnits.count(id)) << "unit type " << id << " appears in no wave";
    for (int id : towerTypes)
        EXPECT_TRUE(unlocked.count(id)) << "tower type " << id << " is never unlocked";
    for (int id : ammoRows)
        EXPECT_TRUE(usedAmmo.count(id)) << "ammo row " << id << " is used by no tower, unit or spell";
}

TEST_F(DataRoot, EverySpriteSetAndImageOfTheSheetsExists)
{
    ForEachProto([&](const TDProto& p, int sheet) {
        if (!p.img.empty()) {
            // img names a picture under td/ without its extension.
            EXPECT_TRUE(fs::exists(kRoot / ("td/" + p.img + ".png"))) << "row " << p.id << " img " << p.img;
        }
        if (p.psd.empty())
            return;
        std::vector<std::string> entries;
        // An ASSERT inside the lambda ends only that one call, so the remaining rows are still
        // checked.
        ASSERT_TRUE(FindSpriteSet(p.psd, entries)) << "row " << p.id << " psd " << p.psd;
        if (sheet == 0) {
            // A unit set needs exactly one image directly in the set, reported as the anchor, and
            // at least four frames each for walk, death and special.
            EXPECT_EQ(FrameCount(entries, p.psd, ""), 1u) << p.psd << " anchor";
            for (const char* anim : {"walk", "death", "special"})
                EXPECT_GE(FrameCount(entries, p.psd, anim), 4u) << p.psd << " " << anim;
        } else if (sheet == 1) {
            // Every tower needs exactly one base_point image. Rotating towers are checked by exact
            // image counts; the others need idle and blast frames.
            EXPECT_EQ(FrameCount(entries, p.psd, "base_point"), 1u) << p.psd;
            if (p.rotating) {
                EXPECT_EQ(FrameCount(entries, p.psd, ""), 128u) << p.psd;
                EXPECT_EQ(FrameCount(entries, p.psd, "s_point"), 32u) << p.psd;
            } else {
                EXPECT_GE(FrameCount(entries, p.psd, "idle"), 2u) << p.psd;
                EXPECT_GE(FrameCount(entries, p.psd, "blast"), 2u) << p.psd;
            }
        } else {
            // Ammo sets need at least one image, read from a fire subfolder for row 2003 and
            // directly from the set otherwise.
            EXPECT_GE(FrameCount(entries, p.psd, p.id == 2003 ? "fire" : ""), 1u) << p.psd;
        }
    });
    // Sets the battlefield and its actors name by path.
    std::vector<std::string> parts = LayoutEntries(kRoot / "td/data/ui_parts");
    // These sets are looked up by fixed name in the ui_parts layout, and each needs two or more
    // images.
    for (const char* set : {"crystall", "mob_dot", "mob_heal", "disabletower", "tower_debuff", "enemy_spot", "spell_cast"})
        EXPECT_GE(FrameCount(parts, set, ""), 2u) << set;
    EXPECT_GE(FrameCount(parts, "tower3_1b", "fire"), 2u);
    // Shadows are checked as plain picture files inside the ui_parts folder.
    for (const char* shadow : {"shadows/dragon_shadow", "shadows/wywern_shadow", "shadows/money_shadow"})
        EXPECT_TRUE(fs::exists(kRoot / "td/data/ui_parts" / (std::string(shadow) + ".png"))) << shadow;
}

TEST(DataRootFiles, EveryLayoutEntryHasItsPictureAndALowerCaseName)
{
    std::set<std::string> folders;
    // Every layers.xml under td marks a layout folder. Its path relative to the root, with '/'
    // separators, is recorded for the folder check at the end.
    for (const auto& e : fs::recursive_directory_iterator(kRoot / "td")) {
        if (e.path().filename() != "layers.xml")
            continue;
        folders.insert(fs::relative(e.path().parent_path(), kRoot).generic_string());
        for (const std::string& name : LayoutEntries(e.path().parent_path())) {
            // Each entry needs a picture named after it beside its layers.xml.
            EXPECT_TRUE(fs::exists(e.path().parent_path() / (name + ".png"))) << e.path() << ": " << name;
            std::string lower = name;
            // The cast to unsigned char keeps std::tolower defined for bytes above 127.
            for (char& c : lower)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            // Names asked for with capital letters: a badge of the field and the
            // text areas of the level result window.
            static const std::set<std::string> kCapitalised = {
                "ui/showInvisible_01", "text/levelResult", "text/levelName", "text/gameName", "text/killScore",
                "text/goldBonus",      "text/lifeBonus",   "text/totalScore", "text/bestScore"};
            // Names in kCapitalised are exempt; every other name must already be lower case.
            if (!kCapitalised.count(name)) {
                EXPECT_EQ(lower, name) << e.path();
            }
        }
    }
    // The preloaded art folders plus ui, spots and sides must each be found as a layout folder.
    std::vector<std::string> expected = kPreloaded;
    expected.insert(expected.end(), {"td/ui", "td/spots", "td/data/sides"});
    for (const std::string& folder : expected)
        EXPECT_TRUE(folders.count(folder)) << folder;
}

TEST_F(DataRoot, LevelsFitTheEpisodeTableAndEverySpawnReachesTheGoal)
{
    for (int e = 0; e < sheets.Episodes().Count(); ++e)
        for (int hardcore = 0; hardcore < 2; ++hardcore) {
            // The episode table gives the level count for each mode, so every level it promises
            // must exist as a file.
            const int count = hardcore ? sheets.EpisodeHardcoreLevels(e) : sheets.EpisodeLevels(e);
            EXPECT_GT(count, 0);
            for (int l = 0; l < count; ++l) {
                char name[64];
                std::snprintf(name, sizeof name, "td/levels_%s/level_%02d_%02d.xml", hardcore ? "hardcore" : "normal", e + 1, l + 1);
                SCOPED_TRACE(name);
                tinyxml2::XMLDocument doc;
                ASSERT_EQ(doc.LoadFile((kRoot / name).string().c_str()), tinyxml2::XML_SUCCESS);
                const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
                ASSERT_NE(map, nullptr);
                // li holds a path containing /td/data/, and 9 is the length of that marker. So
                // "x/td/data/maps/m1.png" becomes td/data/maps/m1.png, and the folder td/data/maps
                // is searched for a back layer.
                const std::string li = map->FirstChildElement("li")->GetText();
                const std::string art = "td/data/" + li.substr(li.rfind("/td/data/") + 9);
                const std::vector<std::string> layers = LayoutEntries(kRoot / art.substr(0, art.rfind('/')));
                EXPECT_NE(std::find(layers.begin(), layers.end(), "back"), layers.end()) << art;
                EXPECT_GT(std::atoi(map->FirstChildElement("budget")->GetText()), 0);
                std::map<int, std::vector<int>> graph;
                std::set<int> spawns;
                int goal = -1;
                for (auto* p = map->FirstChildElement("points")->FirstChildElement(); p; p = p->NextSiblingElement()) {
                    // Indexing creates an empty adjacency list for each point, so the link check
                    // below can tell known ids from unknown ones.
                    graph[p->IntAttribute("id")];
                    for (auto* par = p->FirstChildElement(); par; par = par->NextSiblingElement()) {
                        if (std::string(par->Attribute("name")) == "spawn") spawns.insert(p->IntAttribute("id"));
                        // If more than one point is named goal, the last one wins.
                        if (std::string(par->Attribute("name")) == "goal") goal = p->IntAttribute("id");
                    }
                }
                for (auto* k = map->FirstChildElement("links")->FirstChildElement(); k; k = k->NextSiblingElement()) {
                    // Links are stored in both directions, so reachability ignores the direction a
                    // link was written in.
                    ASSERT_TRUE(graph.count(k->IntAttribute("sid")) && graph.count(k->IntAttribute("eid")));
                    graph[k->IntAttribute("sid")].push_back(k->IntAttribute("eid"));
                    graph[k->IntAttribute("eid")].push_back(k->IntAttribute("sid"));
                }
                ASSERT_NE(goal, -1);
                // A breadth-first search runs from each spawn over the undirected graph, and the
                // goal must be among the points visited.
                for (int s : spawns) {
                    std::set<int> seen{s};
                    std::queue<int> todo;
                    todo.push(s);
                    while (!todo.empty()) {
                        for (int n : graph[todo.front()])
                            if (seen.insert(n).second) todo.push(n);
                        todo.pop();
                    }
                    EXPECT_TRUE(seen.count(goal)) << "spawn " << s << " cannot reach the goal";
                }
                int spots = 0;
                // Spots are numbered in document order for the messages, and each must carry all
                // six parameters.
                for (auto* s = map->FirstChildElement("spots")->FirstChildElement(); s; s = s->NextSiblingElement()) {
                    std::set<std::string> params;
                    for (auto* par = s->FirstChildElement(); par; par = par->NextSiblingElement())
                        params.insert(par->Attribute("name"));
                    for (const char* need : {"radius_mult", "damage_mult", "income_mult", "cost_gold", "cost_real", "type"})
                        EXPECT_TRUE(params.count(need)) << "spot " << spots << " lacks " << need;
                    ++spots;
                }
                EXPECT_GE(spots, 6);
                int waves = 0;
                for (auto* w = map->FirstChildElement("waves")->FirstChildElement("wave"); w; w = w->NextSiblingElement(), ++waves) {
                    // A wave's spawn attribute must name a point marked spawn, and each unit id
                    // must resolve to a sheet row.
                    EXPECT_TRUE(spawns.count(w->IntAttribute("spawn"))) << "wave " << waves << " spawner";
                    for (auto* u = w->FirstChildElement(); u; u = u->NextSiblingElement()) {
                        EXPECT_NE(sheets.FindProto(u->IntAttribute("id")), nullptr) << "unit id " << u->IntAttribute("id");
                        EXPECT_GE(u->IntAttribute("upgrade"), 1) << "upgrade 0 would pick the last level row";
                    }
                }
                // Each level needs at least four waves.
                EXPECT_GE(waves, 4);
            }
        }
}

TEST_F(DataRoot, SoundTableCoversEveryTagTheFieldPlays)
{
    std::map<std::string, std::string> table;
    // Spaces are removed from the whole line before splitting, so padding around fields is
    // ignored; lines starting with '#' are skipped.
    for (const std::string& rawLine : Split(ReadFile(kRoot / "td/sounds_sheet.csv"), '\n')) {
        std::string line;
        for (char c : rawLine)
            if (c != ' ') line += c;
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> f = Split(line, ';');
        // Only rows with a non-empty file field enter the table, and each named file must exist
        // under td/data/sound.
        if (f.size() >= 2 && !f[1].empty()) {
            table[f[0]] = f[1];
            EXPECT_TRUE(fs::exists(kRoot / "td/data/sound" / f[1])) << f[1];
        }
    }
    std::vector<std::string> tags = {"simple", "buildTower", "upgradeTower", "sellTower", "buySpot", "context_in", "context_out",
                                     "blast", "teleportEnemy", "winSound", "loseSound"};
    // spell0 to spell4 match the five spell keys required in
    // FieldPicturesSpellsUnlocksAndStringsExist.
    for (int k = 0; k < 5; ++k)
        tags.push_back("spell" + std::to_string(k));
    // Per-row tags are built from ids with children included, so every upgrade row needs its own
    // entries. An ammo row needs a hit tag only when onHit is set.
    ForEachProto([&](const TDProto& p, int sheet) {
        if (sheet == 0)
            for (const char* what : {"die", "hit", "special"})
                tags.push_back("enemy" + std::to_string(p.id) + what);
        if (sheet == 1)
            tags.push_back("tower" + std::to_string(p.id) + "shot");
        if (sheet == 2 && !p.onHit.empty())
            tags.push_back("ammo" + std::to_string(p.id) + "hit");
    });
    for (const std::string& tag : tags)
        EXPECT_TRUE(table.count(tag)) << "no sound for " << tag;
}

TEST(DataRootFiles, FontsCoverAsciiAndCyrillic)
{
    for (const char* font : {"main_32_1", "main_32_2", "main_42_1", "main_42_2", "main_80", "main_42_3"}) {
        SCOPED_TRACE(font);
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile((kRoot / "td/data/fonts" / (std::string(font) + ".fnt")).string().c_str()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* root = doc.FirstChildElement("font");
        ASSERT_NE(root, nullptr);
        const auto* common = root->FirstChildElement("common");
        // The channel settings of the common element are fixed for every font, and every page file
        // the font names must exist.
        EXPECT_EQ(common->IntAttribute("packed"), 0);
        EXPECT_EQ(common->IntAttribute("alphaChnl"), 0);
        EXPECT_EQ(common->IntAttribute("redChnl"), 4);
        for (auto* page = root->FirstChildElement("pages")->FirstChildElement("page"); page; page = page->NextSiblingElement("page"))
            EXPECT_TRUE(fs::exists(kRoot / "td/data/fonts" / page->Attribute("file")));
        std::set<unsigned> ids;
        for (auto* c = root->FirstChildElement("chars")->FirstChildElement("char"); c; c = c->NextSiblingElement("char"))
            ids.insert(c->UnsignedAttribute("id"));
        // 32 to 126 is the printable ASCII run; the next loop needs all 64 code points from 0x410
        // to 0x44F.
        for (unsigned c = 32; c < 127; ++c)
            EXPECT_TRUE(ids.count(c)) << "char " << c;
        for (unsigned c = 0x410; c < 0x450; ++c)
            EXPECT_TRUE(ids.count(c)) << "char " << c;
        EXPECT_TRUE(ids.count(0x401) && ids.count(0x451) && ids.count(0x456) && ids.count(0x457) && ids.count(0x454));
    }
}

TEST(DataRootFiles, MusicTracksDecodeAsStereoVorbis)
{
    for (const char* track : {"ingame1.ogg", "ingame2.ogg", "ingame3.ogg", "main_menu.ogg"}) {
        OggVorbis_File vf;
        // ov_fopen returns 0 on success, and the handle is released with ov_clear after the
        // checks.
        ASSERT_EQ(ov_fopen((kRoot / "td/data/music" / track).string().c_str(), &vf), 0) << track;
        // -1 asks for the current bitstream's channel count and for the whole stream's length;
        // each track must be stereo and longer than 20 seconds.
        EXPECT_EQ(ov_info(&vf, -1)->channels, 2);
        EXPECT_GT(ov_time_total(&vf, -1), 20.0) << track;
        ov_clear(&vf);
    }
}

TEST_F(DataRoot, FieldPicturesSpellsUnlocksAndStringsExist)
{
    // Names are matched exactly, including the capitalised ui/showInvisible_01.
    const std::vector<std::string> ui = LayoutEntries(kRoot / "td/ui");
    std::vector<std::string> need = {"ui/radius", "ui/brush", "ui/bar", "ui/l1", "ui/l2", "ui/l3", "ui/power_buff", "ui/wave_hint",
        "ui/radius_boost", "ui/radius_unboost", "ui/power_boost", "ui/power_unboost", "ui/context_money", "ui/context_gem",
        "ui/money", "ui/immune", "ui/sell", "ui/buy", "ui/lvl2", "ui/lvl3", "ui/acid_01", "ui/beam_01", "ui/aoe_01", "ui/burn_01",
        "ui/dazed_01", "ui/hammer_01", "ui/showInvisible_01", "ui/money_01", "ui/portal_01", "ui/wing_01", "ui/might_01", "ui/might_02"};
    for (int i = 1; i <= 15; ++i) {
        char n[32];
        // Adds ui/tower_01 through ui/tower_15.
        std::snprintf(n, sizeof n, "ui/tower_%02d", i);
        need.push_back(n);
    }
    for (const std::string& n : need)
        EXPECT_NE(std::find(ui.begin(), ui.end(), n), ui.end()) << n;
    const std::vector<std::string> spots = LayoutEntries(kRoot / "td/spots");
    for (const char* n : {"spots/s", "spots/g", "spots/p"})
        EXPECT_NE(std::find(spots.begin(), spots.end(), n), spots.end()) << n;
    const std::vector<std::string> sides = LayoutEntries(kRoot / "td/data/sides");
    // sides must list exactly l and r, in that order.
    EXPECT_EQ(sides, (std::vector<std::string>{"l", "r"}));
    for (const char* f : {"td/data/loading.png", "td/data/context/small_icons/income.png", "data/game.xml", "td/upgrades.xml"})
        EXPECT_TRUE(fs::exists(kRoot / f)) << f;

    std::set<int> spellKeys;
    for (const std::string& line : Split(ReadFile(kRoot / "td/spells_sheet.csv"), '\n')) {
        const std::vector<std::string> f = Split(line, ';');
        // Rows with fewer than six fields or a first field of "#" are skipped. Field 1 is a sheet
        // id, fields 2 and 3 are picture paths relative to the root, and field 4 is a key.
        if (f.size() < 6 || f[0] == "#")
            continue;
        EXPECT_NE(sheets.FindProto(std::atoi(f[1].c_str())), nullptr) << line;
        EXPECT_TRUE(fs::exists(kRoot / (f[2] + ".png")) && fs::exists(kRoot / (f[3] + ".png"))) << line;
        spellKeys.insert(std::atoi(f[4].c_str()));
    }
    // The keys must be exactly 0 to 4, none missing and none extra.
    EXPECT_EQ(spellKeys, (std::set<int>{0, 1, 2, 3, 4}));

    for (const std::string& line : Split(ReadFile(kRoot / "td/unlocks.csv"), '\n')) {
        const std::vector<std::string> f = Split(line, ';');
        if (f.size() < 3 || f[2].empty())
            continue;
        for (const std::string& id : Split(f[2], ','))
            if (id != "-1") {
                EXPECT_NE(sheets.FindProto(std::atoi(id.c_str())), nullptr) << "unlock " << id;
            }
    }

    std::set<std::string> keys;
    // A key is the text before the first ';', or the whole line when there is none.
    for (const std::string& line : Split(ReadFile(kRoot / "td/strings_en.csv"), '\n'))
        if (!line.empty())
            keys.insert(line.substr(0, line.find(';')));
    for (const char* k : {"game_caption", "game_nextwave", "game_incoming", "game_win", "game_lose", "game_best_score",
                          "game_kill_score", "game_life_bonus", "game_total_score", "episode0", "episode1", "episodeHardcore0",
                          "diff_easy", "diff_normal", "diff_hard", "unlock_caption", "unlock_button", "towerUpgradeInfoRange",
                          "towerUpgradeInfoDamage", "towerUpgradeInfoRof", "towerUpgradeInfoIncome", "progress_confirm_text"})
        EXPECT_TRUE(keys.count(k)) << k;
    // The last line of a level is what the level announces; every announced id has a message.
    std::map<std::string, std::string> announced;
    for (const std::string& line : Split(ReadFile(kRoot / "td/unlocks.csv"), '\n')) {
        const std::vector<std::string> f = Split(line, ';');
        // The map is keyed by the first two fields, so a later line with the same pair replaces an
        // earlier one.
        if (f.size() >= 2)
            announced[f[0] + ";" + f[1]] = f.size() >= 3 ? f[2] : "";
    }
    // A list such as "5,7" needs both unlock_5 and unlock_7; an empty list or exactly "-1" needs
    // none.
    for (const auto& [level, ids] : announced)
        if (!ids.empty() && ids != "-1") {
            for (const std::string& id : Split(ids, ','))
                EXPECT_TRUE(keys.count("unlock_" + id)) << "unlock_" << id;
        }
}

TEST(DataRootStrings, TextsThatRunIntoANameOrNumberKeepTheirSpace)
{
    // The reader keeps a value's last spaces only before the "\r" of a
    // line, so the strings file has Windows line ends throughout.
    const std::string text = ReadFile(kRoot / "td/strings_en.csv");
    // greet_1 and game_nextwave end in a space that must survive reading.
    LocalStrings strings(text, "");
    EXPECT_EQ(strings.Get(u"greet_1"), u"Welcome, ");
    EXPECT_EQ(strings.Get(u"game_nextwave"), u"Next wave in ");
    size_t lines = 0, windowsEnds = 0;
    // Counts each '\n' and the ones preceded by '\r'. A last line without '\n' is not counted, so
    // it need not end in a Windows line end.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1), ++lines)
        if (at > 0 && text[at - 1] == '\r') ++windowsEnds;
    EXPECT_EQ(windowsEnds, lines);
}

} // namespace
