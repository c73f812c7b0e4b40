// Headless frames of the battlefield view on a small fixture data root written
// here: one enemy picture (a white square the enemy shader fills with each
// row's colour), one tower picture, a "^" artwork piece, and the "td/ui"
// pictures of health bars, tier marks and the path brush.
#include "../../Support/HeadlessGL.h"

#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Resource/ResourceManager.h"
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDResources.h"
#include "TD/Data/TDProto.h"
#include "TD/Data/TDProtoTable.h"
#include "TD/View/TDFieldArtwork.h"
#include "TD/View/TDFieldEffects.h"
#include "TD/View/TDFieldView.h"
#include "TD/View/TDSpritePictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

constexpr uint32_t kClear = 0xFF000000;
constexpr uint32_t kCover = 0xFF808080;   // the "^" artwork piece
constexpr uint32_t kGround = 0xFF203020;  // a plain artwork piece
constexpr uint32_t kTowerGreen = 0xFF00C000;

struct Layer {
    std::string name;
    int x, y, w, h;
    uint32_t argb;   // the picture is one colour
};

void WritePng(const fs::path& path, int w, int h, uint32_t argb)
{
    fs::create_directories(path.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, argb);
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
}

void WriteLayout(const fs::path& folder, const std::vector<Layer>& layers)
{
    fs::create_directories(folder);
    std::ofstream xml(folder / "layers.xml");
    xml << "<?xml version=\"1.0\"?>\n<Layers>\n";
    for (const Layer& l : layers) {
        xml << "<Layer name=\"" << l.name << "\" x=\"" << l.x << "\" y=\"" << l.y << "\" width=\"" << l.w
            << "\" height=\"" << l.h << "\" opacity=\"255\" ind=\"0\"/>\n";
        WritePng(folder / (l.name + ".png"), l.w, l.h, l.argb);
    }
    xml << "</Layers>\n";
}

// Enemy types: 1 red walker, 2 blue walker, 3 green flyer (every picture white,
// filled by the enemy shader), 4 a walker whose frame has no picture file. Towers: 100 the green tower, 200 and 300
// without pictures, with 2 and 0 tier stars.
// (Type 4 names an "img" of its own: the sprite-set cache hands a row whose
// "img" is empty the first set made from such a row.)
constexpr const char* kUnits = "id;parent;levelid;psd;img;health;speed;cost;strength;fps;air;fillColor\n"
                               "1;-1;0;mob;;100;50;10;1;10;0;ffff0000\n"
                               "2;-1;0;mob;;100;50;10;1;10;0;ff0000ff\n"
                               "3;-1;0;mob;;100;50;10;1;10;1;ff00ff00\n"
                               "4;-1;0;mob_lost;lost.png;100;50;10;1;10;0;ffff0000\n";
constexpr const char* kTowers = "id;parent;levelid;type;psd;r;strength;cooldown;fps;stars\n"
                                "100;-1;0;1;tower;200;10;1;10;0\n"
                                "200;-1;0;1;;200;10;1;10;2\n"
                                "300;-1;0;1;;200;10;1;10;0\n";

// A straight path along y = 150 from off-screen left to off-screen right,
// across the plain artwork piece in the top-left corner.
constexpr const char* kLevel =
    "<map><li>x:/game/td/data/art/back.psd</li><budget>100</budget><points>"
    "<point id=\"1\" x=\"-100\" y=\"150\"><param name=\"spawn\" value=\"1\"/></point>"
    "<point id=\"2\" x=\"1100\" y=\"150\"><param name=\"goal\" value=\"1\"/></point></points>"
    "<links><link sid=\"1\" eid=\"2\" anchor_x=\"500\" anchor_y=\"150\"/></links>"
    "<waves><wave timeout=\"1000\" spawn=\"1\"><unit id=\"1\" x=\"0\" y=\"-65\"/></wave></waves></map>";

class FieldViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/kvfieldview_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        sRoot = pattern;
        // The walk frame is a 20 x 20 square whose anchor puts it 10 above the
        // enemy's position; the tower's base point does the same for the tower.
        WriteLayout(sRoot / "td/mob", {{"anchor", 20, 40, 1, 1, 0}, {"walk/w0", 10, 20, 20, 20, 0xFFFFFFFF}});
        WriteLayout(sRoot / "td/mob_lost", {{"anchor", 20, 40, 1, 1, 0}, {"walk/w0", 10, 20, 20, 20, 0xFFFFFFFF}});
        fs::remove(sRoot / "td/mob_lost/walk/w0.png");
        WriteLayout(sRoot / "td/tower", {{"idle/i0", 0, 0, 20, 20, kTowerGreen}, {"base_point/b", 10, 20, 1, 1, 0}});
        WriteLayout(sRoot / "td/ui", {{"ui/bar", 0, 0, 20, 4, 0xFFFFFFFF},
                                      {"ui/brush", 0, 0, 16, 16, 0xFFFFFFFF},
                                      {"ui/l1", 0, 0, 6, 6, 0xFF00FFFF},
                                      {"ui/l2", 0, 0, 6, 6, 0xFFFF00FF},
                                      {"ui/l3", 0, 0, 6, 6, 0xFFFFFF00},
                                      {"ui/power_buff", 0, 0, 8, 8, 0xFFFF8000},
                                      {"ui/radius_boost", 0, 0, 30, 30, 0xFF00A0FF},
                                      {"ui/wave_hint", 0, 0, 20, 20, 0xFF4040FF},
                                      {"ui/money", 0, 0, 10, 10, 0xFFFFFF00}});
        // The captions' font: "N", "I" and "5" are the same 10 x 10 white block, 12 apart.
        WritePng(sRoot / "td/data/fonts/main_42_3_0.png", 16, 16, 0xFFFFFFFF);
        std::ofstream(sRoot / "td/data/fonts/main_42_3.fnt") << R"(<?xml version="1.0"?><font>
<info face="Block" size="10" bold="0" italic="0" charset="" unicode="1" stretchH="100" smooth="0" aa="1" padding="0,0,0,0" spacing="0,0" outline="0"/>
<common lineHeight="10" base="10" scaleW="16" scaleH="16" pages="1" packed="0" alphaChnl="0" redChnl="4" greenChnl="4" blueChnl="4"/>
<pages><page id="0" file="main_42_3_0.png"/></pages>
<chars count="3">
<char id="78" x="0" y="0" width="10" height="10" xoffset="0" yoffset="0" xadvance="12" page="0" chnl="15"/>
<char id="73" x="0" y="0" width="10" height="10" xoffset="0" yoffset="0" xadvance="12" page="0" chnl="15"/>
<char id="53" x="0" y="0" width="10" height="10" xoffset="0" yoffset="0" xadvance="12" page="0" chnl="15"/>
</chars></font>)";
        std::ofstream(sRoot / "td/strings_en.csv") << "game_nextwave;N\ngame_incoming;I\n";
        WriteLayout(sRoot / "td/spots", {{"spots/s", 0, 0, 40, 20, 0xFF606060},
                                         {"spots/g", 0, 0, 44, 24, 0xFFC0A000},
                                         {"spots/p", 0, 0, 48, 28, 0xFF8000C0}});
        WritePng(sRoot / "td/data/context/small_icons/income.png", 30, 30, 0xFFFFD700);
        WriteLayout(sRoot / "td/data/art", {{"back", 0, 0, 256, 192, kGround}, {"^cover", 300, 250, 60, 60, kCover}});
        const fs::path shaders = fs::path(KV_SOURCE_DIR) / "data/td/Shaders/MobShader/DX";
        fs::create_directories(sRoot / "td/Shaders/MobShader/DX");
        for (const char* file : {"VS.glsl", "PS.glsl"})
            fs::copy_file(shaders / file, sRoot / "td/Shaders/MobShader/DX" / file);
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(base::ConvertToWide(sRoot.string() + "/")), 0);

        sGL = new test::HeadlessGL();
        ASSERT_TRUE(sGL->Open(kWidth, kHeight));
        sRender = sGL->Render();
    }

    static void TearDownTestSuite()
    {
        // Cached pictures and the shader hold device objects of this renderer.
        delete &resource::ResourceManager::Instance();
        delete sGL;
        sGL = nullptr;
        sRender = nullptr;
        TDResources::Instance().Clear();
        std::error_code error;
        fs::remove_all(sRoot, error);
    }

    void SetUp() override { StartLevel(kLevel); }

    void StartLevel(const std::string& level)
    {
        view.reset();
        map.reset();
        effects.reset();
        pictures.reset();
        ASSERT_NE(sRender, nullptr);
        TDResources& sprites = TDResources::Instance();
        protos.Build(kUnits, kTowers, "", [&sprites](const TDProto& row) { return sprites.GetSpriteSet(row); });
        TDBattleServices services;
        services.protos = &protos;
        map = std::make_unique<TDMap>(services);
        ASSERT_TRUE(map->StartLevelFromText(level));
        pictures = std::make_unique<TDSpritePictures>(*sRender);
        effects = std::make_unique<TDFieldEffects>(*pictures);
        view = std::make_unique<TDFieldView>(*sRender, *map, *pictures, *effects);
        view->StartLevel();
    }

    void TearDown() override
    {
        view.reset();
        map.reset();
        effects.reset();
        pictures.reset();
    }

    TDUnit& AddUnit(int type, float x, float y)
    {
        TDSpawnEntry& entry = map->level.waves.front()->AppendSpawned(type, 0, -65.0f);
        TDUnit& unit = *map->SpawnUnit(entry, *map->level.SpawnPoint());
        unit.x = x;
        unit.y = y;
        unit.alpha = 1.0f;   // past the fade-in
        return unit;
    }

    TDTower& AddTower(int type, float x, float y)
    {
        map->towers.push_back(std::make_unique<TDTower>(*map, 0, x, y));
        TDTower& tower = *map->towers.back();
        tower.SetType(*map->FindProto(type));
        tower.alpha = 1.0f;
        return tower;
    }

    void DrawField()
    {
        sGL->Frame(0xFF000000, [&](render::Graphics& g) { EXPECT_EQ(view->Draw(g), KV_OK); });
    }

    static uint32_t Pixel(int x, int y) { return 0xFF000000u | sGL->Rgb(x, y); }
    static bool Near(uint32_t a, uint32_t b) { return test::HeadlessGL::Near(a, b, 2); }

    static fs::path sRoot;
    static test::HeadlessGL* sGL;
    static render::RenderGL* sRender;

    TDProtoTable protos;
    std::unique_ptr<TDMap> map;
    std::unique_ptr<TDSpritePictures> pictures;
    std::unique_ptr<TDFieldEffects> effects;
    std::unique_ptr<TDFieldView> view;
};

fs::path FieldViewTest::sRoot;
test::HeadlessGL* FieldViewTest::sGL = nullptr;
render::RenderGL* FieldViewTest::sRender = nullptr;

// Ground enemies are drawn by their y, whatever order they came in; at equal
// y the tower (added first) is under the enemy. The enemy shader gives each
// row its fill colour.
TEST_F(FieldViewTest, GroundLayerIsOrderedByYWithTiesInInsertionOrder)
{
    AddUnit(2, 500, 310);      // blue, lower on the screen: in front
    AddUnit(1, 500, 300);      // red, added later but further back
    AddUnit(1, 700, 300);      // red on the tower's spot
    AddTower(100, 700, 300);   // green, same y
    DrawField();
    // The squares span y - 20 .. y around x - 10 .. x + 10.
    EXPECT_TRUE(Near(Pixel(500, 295), 0xFF0000FF)) << std::hex << Pixel(500, 295);
    EXPECT_TRUE(Near(Pixel(500, 285), 0xFFFF0000)) << std::hex << Pixel(500, 285);
    EXPECT_TRUE(Near(Pixel(700, 290), 0xFFFF0000)) << std::hex << Pixel(700, 290);
    // Plain artwork lies under everything.
    EXPECT_TRUE(Near(Pixel(100, 100), kGround)) << std::hex << Pixel(100, 100);
}

// The "^" piece covers walking enemies and is covered by flying ones and by
// walkers on a link whose start point is marked "upper".
TEST_F(FieldViewTest, CaretArtworkCoversTheGroundLayerOnly)
{
    const struct {
        int type;
        float upper;
        uint32_t expected;
    } cases[] = {
        {1, 0.0f, kCover},
        {3, 0.0f, 0xFF00FF00},
        {1, 1.0f, 0xFFFF0000},
    };
    for (const auto& c : cases) {
        map->units.clear();
        AddUnit(c.type, 330, 300).upper = c.upper;
        DrawField();
        EXPECT_TRUE(Near(Pixel(330, 290), c.expected))
            << "type " << c.type << " upper " << c.upper << ": " << std::hex << Pixel(330, 290);
    }
}

// The bar shows only while its timer runs on a damaged, living enemy: green
// for the health left from the left edge, red for the rest.
TEST_F(FieldViewTest, HealthBarOnlyWhenDamaged)
{
    // The square the unit shows spans y - 20 .. y: the 20 x 4 bar sits 3
    // over it (top 373), its left edge at 490.
    const struct {
        float health, timer;
        bool shown;
    } cases[] = {
        {50.0f, 1.0f, true},
        {100.0f, 1.0f, false},
        {50.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        map->units.clear();
        TDUnit& unit = AddUnit(1, 500, 400);
        unit.health = c.health;
        unit.healthBarTimer = c.timer;
        DrawField();
        EXPECT_EQ(Near(Pixel(492, 375), 0xFF00FF00), c.shown) << std::hex << Pixel(492, 375);
        EXPECT_EQ(Near(Pixel(507, 375), 0xFFFF0000), c.shown) << std::hex << Pixel(507, 375);
    }
}

// While a spell is selected the path picture shows in (0.804, 0.75, 0.171)
// at 20 % to 40 % opacity, pulsing with the field clock, over the painted
// ground.
TEST_F(FieldViewTest, PathHighlightFollowsTheFieldClock)
{
    ASSERT_TRUE(view->PathPicture());
    auto over = [](uint32_t below, float a) {
        const float colour[3] = {0.804f, 0.75f, 0.171f};
        uint32_t out = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const float under = float((below >> (16 - 8 * c)) & 0xFF) / 255.0f;
            out |= uint32_t((colour[c] * a + under * (1.0f - a)) * 255.0f + 0.5f) << (16 - 8 * c);
        }
        return out;
    };
    const float pi = 3.1415927f;
    for (float clock : {0.0f, pi / 10.0f, 3.0f * pi / 10.0f}) {
        map->selectedSpell = 0;
        map->fieldClock = clock;
        DrawField();
        const float a = 0.2f + 0.2f * (std::sin(5.0f * clock) + 1.0f) / 2.0f;
        EXPECT_TRUE(Near(Pixel(700, 150), over(kClear, a))) << "clock " << clock << ": " << std::hex << Pixel(700, 150);
        EXPECT_TRUE(Near(Pixel(100, 150), over(kGround, a))) << "clock " << clock << ": " << std::hex << Pixel(100, 150);
        EXPECT_TRUE(Near(Pixel(700, 110), kClear)) << std::hex << Pixel(700, 110);
    }
    map->selectedSpell = -1;
    DrawField();
    EXPECT_TRUE(Near(Pixel(700, 150), kClear)) << std::hex << Pixel(700, 150);
    EXPECT_TRUE(Near(Pixel(100, 150), kGround)) << std::hex << Pixel(100, 150);
}

// A tier with stars shows "ui/l<n>" at (x + 15, y); a boosted tower the
// power sign 50 above it.
TEST_F(FieldViewTest, TowerMarks)
{
    AddTower(200, 600, 200);
    AddTower(300, 800, 200).magicBoosted = true;
    DrawField();
    EXPECT_TRUE(Near(Pixel(617, 202), 0xFFFF00FF)) << std::hex << Pixel(617, 202);
    EXPECT_TRUE(Near(Pixel(817, 202), kClear)) << std::hex << Pixel(817, 202);
    EXPECT_TRUE(Near(Pixel(800, 150), 0xFFFF8000)) << std::hex << Pixel(800, 150);
    EXPECT_TRUE(Near(Pixel(600, 150), kClear)) << std::hex << Pixel(600, 150);
}

// Without artwork the field still shows its enemies; an enemy whose frame
// picture is missing is left out.
TEST_F(FieldViewTest, LevelWithoutArtworkAndAFrameWithoutPicture)
{
    std::string level = kLevel;
    level.erase(level.find("<li>"), level.find("</li>") + 5 - level.find("<li>"));
    StartLevel(level);
    AddUnit(1, 100, 100);
    AddUnit(4, 200, 100);
    DrawField();
    EXPECT_TRUE(Near(Pixel(100, 90), 0xFFFF0000)) << std::hex << Pixel(100, 90);
    EXPECT_TRUE(Near(Pixel(200, 90), kClear)) << std::hex << Pixel(200, 90);
}

// Spot frames are centred on their spots with their type's picture, the
// plain one once bought, and hidden under a tower; bonus icons stand in a
// row 25 below the frame's centre, 33 apart.
TEST_F(FieldViewTest, SpotFramesAndBonusIcons)
{
    std::string level = kLevel;
    level.insert(level.find("<waves>"),
                 "<spots><spot x=\"200\" y=\"200\"><param name=\"cost_gold\" value=\"50\"/>"
                 "<param name=\"type\" value=\"1\"/><param name=\"radius_mult\" value=\"1.2\"/>"
                 "<param name=\"damage_mult\" value=\"1\"/><param name=\"income_mult\" value=\"1.5\"/></spot></spots>");
    StartLevel(level);
    TDFieldArtwork artwork;
    artwork.Build(*map, *pictures);
    auto shown = [&] {
        std::vector<TDFrameEntry> entries;
        artwork.ForEachShown(*map, *pictures, [&](const TDFrameEntry& entry) { entries.push_back(entry); });
        return entries;
    };
    auto find = [](const std::vector<TDFrameEntry>& entries, const std::string& name) {
        std::vector<const TDFrameEntry*> found;
        for (const TDFrameEntry& entry : entries)
            if (entry.name == name) found.push_back(&entry);
        return found;
    };

    std::vector<TDFrameEntry> entries = shown();
    auto frame = find(entries, "#0");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0]->x, 178.0f);   // the 44 x 24 "spots/g" centred on (200, 200)
    EXPECT_EQ(frame[0]->y, 188.0f);
    EXPECT_EQ(frame[0]->width, 44.0f);
    auto icons = find(entries, "#0/icon");
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->x, 183.0f);   // (int)(200 - 16.5)
    EXPECT_EQ(icons[1]->x, 216.0f);   // (int)(200 + 16.5)
    EXPECT_EQ(icons[0]->y, 225.0f);
    EXPECT_EQ(icons[0]->width, 30.0f);

    ASSERT_TRUE(map->BuySpot(0));
    entries = shown();
    frame = find(entries, "#0");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0]->x, 180.0f);   // now the 40 x 20 "spots/s"
    EXPECT_EQ(frame[0]->width, 40.0f);

    map->level.spots[0].shown = false;
    EXPECT_TRUE(find(shown(), "#0").empty());
    EXPECT_EQ(find(shown(), "#0/icon").size(), 2u);
}

// A hint frame's caption starts 32 right of the frame's centre on the left
// half of the field and ends left of the frame on the right half; it counts
// the whole seconds to the first enemy.
TEST_F(FieldViewTest, WaveHintCaptions)
{
    std::string level = kLevel;
    level.insert(level.find("</points>"), "<point id=\"3\" x=\"900\" y=\"400\"/>");
    StartLevel(level);
    map->hintSpawners = {1};
    map->hintHideTime = 5.5f;
    map->waveClock = 0.0f;
    DrawField();
    // The frame at (0, 150), 20 x 20; "N5" from x 42, its middle at y 160.
    EXPECT_TRUE(Near(Pixel(10, 160), 0xFF4040FF)) << std::hex << Pixel(10, 160);
    EXPECT_TRUE(Near(Pixel(47, 160), 0xFFFFFFFF)) << std::hex << Pixel(47, 160);
    EXPECT_TRUE(Near(Pixel(59, 160), 0xFFFFFFFF)) << std::hex << Pixel(59, 160);
    // (on the plain artwork piece in that corner)
    EXPECT_TRUE(Near(Pixel(47, 153), kGround)) << std::hex << Pixel(47, 153);
    EXPECT_TRUE(Near(Pixel(71, 160), kGround)) << std::hex << Pixel(71, 160);

    map->hintSpawners = {3};
    DrawField();
    // The frame at (900, 400): the text ends at 900 - 10 - 32 = 858.
    EXPECT_TRUE(Near(Pixel(910, 410), 0xFF4040FF)) << std::hex << Pixel(910, 410);
    EXPECT_TRUE(Near(Pixel(853, 410), 0xFFFFFFFF)) << std::hex << Pixel(853, 410);
    EXPECT_TRUE(Near(Pixel(863, 410), kClear)) << std::hex << Pixel(863, 410);
    EXPECT_TRUE(Near(Pixel(47, 160), kGround)) << std::hex << Pixel(47, 160);
}

// A label shows its icon on its position and its text at three quarters size
// 14 to the right, fading out over its last quarter second; a money label,
// born on an enemy or a tower, is drawn 28 over it.
TEST_F(FieldViewTest, FloatingLabels)
{
    for (float elapsed : {0.0f, 0.7f}) {
        map->economy.labels.clear();
        TDLabel& label = map->AddLabel(600, 500, 4);
        label.text = std::u16string(u"5");
        label.elapsed = elapsed;
        DrawField();
        const float alpha = elapsed > 0.5f ? 0.2f : 1.0f;
        const uint32_t yellow = 0xFF000000u | (uint32_t(255 * alpha + 0.5f) * 0x010100u);
        const uint32_t white = 0xFF000000u | (uint32_t(255 * alpha + 0.5f) * 0x010101u);
        EXPECT_TRUE(Near(Pixel(600, 472), yellow)) << elapsed << ": " << std::hex << Pixel(600, 472);
        // The text lies on its dark outline: full white while fresh, a dim
        // grey a fifth of the way to white when nearly gone.
        if (elapsed == 0.0f) {
            EXPECT_TRUE(Near(Pixel(617, 472), white)) << std::hex << Pixel(617, 472);
        } else {
            const uint32_t green = (Pixel(617, 472) >> 8) & 0xFF;
            EXPECT_TRUE(green >= 0x30 && green <= 0x48) << std::hex << Pixel(617, 472);
        }
        EXPECT_TRUE(Near(Pixel(617, 480), kClear)) << elapsed << ": " << std::hex << Pixel(617, 480);
    }
}

} // namespace
