/*
 * Checks where the field effects draw projectiles and drops on a headless GL frame. MakeRoot
 * writes a small data root of PNG pictures and layer layouts. SetUp points the file manager at
 * that root, empties the sprite cache, opens the GL context and builds the pictures and the field
 * effects over its renderer. The test builds a map whose events go to those effects and places two
 * bullets and a crystal. It then draws them with a view shift of (10, 5) and reads pixels back.
 * TearDown frees the effects before the pictures they were made from.
 */
#include "../../Support/HeadlessGL.h"
#include "../Battle/BattleFixture.h"

#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "TD/Battle/TDResources.h"
#include "TD/View/TDFieldEffects.h"
#include "TD/View/TDSpritePictures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr int kSize = 256;
// kBlue is the frame's clear colour, so a blue pixel means nothing was drawn there.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kYellow = 0xFFFFFF00u, kBlue = 0xFF0000FFu;

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the PNG bytes exactly as written.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Png(int width, int height, uint32_t argb)
{
    // Every pixel of the picture gets the same colour.
    const std::vector<uint8_t> bytes = test::MakePng(width, height, std::vector<uint32_t>(width * height, argb));
    return std::string(bytes.begin(), bytes.end());
}

// A data root with the crystal's sprite set (one red 8 x 8 frame whose
// pivot is its centre), a green 6 x 6 projectile picture and a flame.
std::filesystem::path MakeRoot()
{
    const std::filesystem::path root = KV_BINARY_DIR "/fx_draw_root";
    // Clearing first keeps files from an earlier run out of this root.
    std::filesystem::remove_all(root);
    WriteFile(root / "td/crystall/layers.xml", "<Layers>\n"
                                               "  <Layer name=\"00\" x=\"0\" y=\"0\" width=\"8\" height=\"8\"/>\n"
                                               "  <Layer name=\"s_point/p\" x=\"4\" y=\"4\" width=\"0\" height=\"0\"/>\n"
                                               "</Layers>\n");
    WriteFile(root / "td/crystall/00.png", Png(8, 8, kRed));
    WriteFile(root / "td/data/ammo/bolt.png", Png(6, 6, kGreen));
    // The lobbed shot's flame: a yellow 12 x 4 bar whose pivot is its centre.
    WriteFile(root / "td/flame/layers.xml", "<Layers>\n"
                                            "  <Layer name=\"fire/f0\" x=\"0\" y=\"0\" width=\"12\" height=\"4\"/>\n"
                                            "  <Layer name=\"s_point/p\" x=\"6\" y=\"2\" width=\"0\" height=\"0\"/>\n"
                                            "</Layers>\n");
    WriteFile(root / "td/flame/fire/f0.png", Png(12, 4, kYellow));
    return root;
}

// The drawing of projectiles and drops on a headless frame.
class FxDrawViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path root = MakeRoot();
        // The trailing slash is kept on the directory, and the call must return 0.
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(base::ConvertToWide(root.string() + "/")), 0);
        // The cache is emptied so sprite sets loaded from another root are not reused.
        TDResources::Instance().Clear();
        ASSERT_TRUE(gl.Open(kSize, kSize));
        pictures = std::make_unique<TDSpritePictures>(*gl.Render());
        effects = std::make_unique<TDFieldEffects>(*pictures);
    }
    void TearDown() override
    {
        effects.reset();
        pictures.reset();
        gl.Close();
        TDResources::Instance().Clear();
    }

    // One frame of the effects' drawing with a view transform that moves the field by (10, 5).
    void Frame(const TDMap& map)
    {
        // The frame is cleared to kBlue, so any pixel no effect covers reads back blue.
        gl.Frame(0xFF0000FF, [&](render::Graphics& g) {
            render::AffineTransform2D view;
            view.Translate(10.0f, 5.0f);
            g.SetWorldTransform(&view);
            // Drops are drawn first, so projectiles land on top of them.
            effects->DrawOverField(g, map);
            effects->DrawProjectiles(g, map);
            g.SetWorldTransform(nullptr);
        });
    }
    // An alpha of 0xFF is forced onto the pixel, so it compares directly with the ARGB constants.
    uint32_t Pixel(int x, int y) const { return 0xFF000000u | gl.Rgb(x, y); }

    test::HeadlessGL gl;
    std::unique_ptr<TDSpritePictures> pictures;
    std::unique_ptr<TDFieldEffects> effects;
};

TEST_F(FxDrawViewTest, ProjectileAndDropDrawWhereTheyAre)
{
    TDProtoTable protos;
    // Tower 200 shoots ammo 2000, which uses the bolt picture. Tower 203 shoots ammo 2003, which
    // uses the flame sprite set.
    protos.Build("id;parent;levelid;health;speed;cost\n1;-1;0;100;50;10\n",
                 "id;parent;type;levelid;require;r;strength;cooldown;speed;aimed;ammoid;cost\n"
                 "200;-1;1;0;0;400;20;1;1000;0;2000;100\n"
                 "203;-1;1;0;0;400;20;1;100;0;2003;100\n",
                 "id;r;img;psd;onHit\n2000;40;data/ammo/bolt;;\n2003;40;;flame;\n",
                 [](const TDProto& row) { return TDResources::Instance().GetSpriteSet(row); });
    TDBattleServices services;
    services.protos = &protos;
    services.events = effects.get();
    TDMap map(services);
    ASSERT_TRUE(map.StartLevelFromText(Battle::Track(Battle::Wave(1, 1, 1000))));
    effects->StartLevel(map);
    TDTower* tower = map.BuildTower(200, 0);
    TDTower* mortar = map.BuildTower(203, 1);
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(mortar, nullptr);
    TDSpawnEntry& entry = map.level.waves.front()->AppendSpawned(1, 0, -65.0f);
    TDUnit* unit = map.SpawnUnit(entry, *map.level.SpawnPoint());
    ASSERT_NE(unit, nullptr);

    // A projectile's picture has its top-left corner at the projectile; a
    // crystal that lies on the ground is drawn centred on its place (200, 200).
    auto bullet = std::make_unique<TDBullet>(map, tower, unit);
    bullet->x = 60.0f;
    bullet->y = 80.0f;
    map.bullets.push_back(std::move(bullet));
    // A lobbed shot's flame turns with its flight: heading down, the bar stands upright.
    auto lobbed = std::make_unique<TDBullet>(map, mortar, unit);
    lobbed->x = 120.0f;
    lobbed->y = 60.0f;
    lobbed->angle = 90.0f;
    map.bullets.push_back(std::move(lobbed));
    map.drops.push_back(std::make_unique<TDCrystal>(0.0f, 0.0f, true));
    effects->Update(map, 0.0f);
    Frame(map);
    // The lobbed shot at (120, 60) lands at (130, 65) after the shift. Turned 90 degrees, the 12 x
    // 4 bar spans 6 above and below that point but only 2 to each side. So 4 down and 4 up are
    // yellow, and 4 to the right is blue.
    EXPECT_EQ(Pixel(130, 65 + 4), kYellow);
    EXPECT_EQ(Pixel(130, 65 - 4), kYellow);
    EXPECT_EQ(Pixel(130 + 4, 65), kBlue);
    // The bolt's top-left corner lands at (70, 85), so its 6 x 6 square covers x 70 to 75. Pixels
    // 1 and 4 inside are green, and 2 before the corner is blue.
    EXPECT_EQ(Pixel(70 + 1, 85 + 1), kGreen);
    EXPECT_EQ(Pixel(70 + 4, 85 + 4), kGreen);
    EXPECT_EQ(Pixel(70 - 2, 85 - 2), kBlue);
    // The 8 x 8 crystal is centred on (210, 205) and spans 4 each way. An offset of 3 is inside it
    // and an offset of 6 falls outside.
    EXPECT_EQ(Pixel(210, 205), kRed);
    EXPECT_EQ(Pixel(210 + 3, 205 - 3), kRed);
    EXPECT_EQ(Pixel(210 + 6, 205), kBlue);

    // Collected, the crystal flies along its curve towards the gem counter.
    ASSERT_TRUE(map.CollectDropAt(200.0f, 200.0f));
    TDCrystal& drop = *map.drops.front();
    // A timer of 0.5 puts the crystal halfway along its curve.
    drop.timer = 0.5f;
    map.bullets.clear();
    Frame(map);
    float x = 0.0f, y = 0.0f;
    drop.Position(x, y);
    // At t = 0.5 the quadratic curve weights the start, control and end points 0.25, 0.5 and 0.25,
    // that is (1-t)², 2t(1-t) and t².
    EXPECT_NEAR(x, 0.25f * 200.0f + 0.5f * drop.controlX + 0.25f * 150.0f, 0.01f);
    EXPECT_EQ(Pixel(static_cast<int>(x) + 10, static_cast<int>(y) + 5), kRed);
    // The crystal has left its ground spot, and the bullets were cleared, so both old places read
    // back blue.
    EXPECT_EQ(Pixel(210, 205), kBlue);
    EXPECT_EQ(Pixel(71, 86), kBlue);
}

} // namespace
