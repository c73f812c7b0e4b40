#include "BattleFixture.h"
#include "TD/Battle/TDBattleListener.h"
#include "TD/Battle/TDContextMenu.h"
#include "TD/Battle/TDSimulation.h"
#include "TD/Screens/HUDServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Offer {
    int value;
    float price;
};

std::vector<Offer> Offers(const TDContextMenu& menu)
{
    std::vector<Offer> offers;
    for (const TDContextMenuItem& item : menu.items) offers.push_back({item.value, item.price});
    return offers;
}

void ExpectOffers(const TDContextMenu& menu, const std::vector<Offer>& expected)
{
    const std::vector<Offer> offers = Offers(menu);
    ASSERT_EQ(offers.size(), expected.size());
    for (size_t i = 0; i < offers.size(); ++i) {
        EXPECT_EQ(offers[i].value, expected[i].value) << "item " << i;
        EXPECT_FLOAT_EQ(offers[i].price, expected[i].price) << "item " << i;
    }
}

// Opens a menu and lets it finish opening.
void Open(TDContextMenu& menu)
{
    menu.Update(0.1f);
    menu.Update(0.15f);
    ASSERT_EQ(menu.state, TDContextMenu::Open);
}

} // namespace

TEST(ContextMenuTest, OffersAndPricesForSpotsAndTowers)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 10000))));
    TDMap& map = *battle.map;

    // A free spot: every tower type of the sheet, in sheet order, at its cost.
    auto build = map.MenuForSpot(0, true);
    ASSERT_TRUE(build);
    EXPECT_EQ(build->kind, TDContextMenu::Build);
    ExpectOffers(*build, {{100, 100}, {200, 100}, {210, 100}, {300, 80}, {400, 100}, {500, 100}, {600, 100},
                          {700, 100}, {800, 100}});
    EXPECT_EQ(build->items[3].id, 4);

    // A tower with tiers: the sell item, then tier 1 and tier 2 priced along the chain (150 + 200).
    ASSERT_TRUE(map.ActOnOffer(*build, 100));
    auto tiers = map.MenuForSpot(0, true);
    EXPECT_EQ(tiers->kind, TDContextMenu::TowerTiers);
    ExpectOffers(*tiers, {{0, 0}, {1, 150}, {2, 350}});
    // Tier 2 straight away charges the skipped tier too.
    ASSERT_TRUE(map.ActOnOffer(*tiers, 2));
    EXPECT_EQ(map.towers[0]->tier, 2);
    EXPECT_EQ(map.economy.gold, 1000 - 100 - 350);

    // A tower that owes an update of its tier offers only the sale and the update.
    auto updates = map.MenuForSpot(1, true);
    ASSERT_TRUE(map.ActOnOffer(*updates, 600));
    auto owed = map.MenuForSpot(1, true);
    EXPECT_EQ(owed->kind, TDContextMenu::TowerUpdate);
    ExpectOffers(*owed, {{0, 0}, {1, 30}});
    // A tier upgrade is no choice of this menu.
    EXPECT_FALSE(map.ActOnOffer(*owed, 2));
    ASSERT_TRUE(map.ActOnOffer(*owed, 1));
    EXPECT_EQ(map.towers[1]->tierUpdateCount, 1);
    // Its tiers require each other in a loop: none can be reached, only the sale is left.
    auto looped = map.MenuForSpot(1, true);
    EXPECT_EQ(looped->kind, TDContextMenu::TowerTiers);
    ExpectOffers(*looped, {{0, 0}});

    // Selling through the menu refunds half of base and tier cost: (100 + 200) / 2.
    const int gold = map.economy.gold;
    ASSERT_TRUE(map.ActOnOffer(*tiers, 0));
    EXPECT_EQ(map.economy.gold, gold + 150);
    EXPECT_EQ(map.towers.size(), 1u);
}

TEST(ContextMenuTest, SpotPurchaseCaptionAndTooLittleMoney)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 10000))));
    TDMap& map = *battle.map;
    TDSpot& spot = map.level.spots[0];
    spot.available = false;

    struct Case {
        int gold, gems;
        const char16_t* caption;
    } cases[] = {{50, 2, u"$50; #2"}, {0, 3, u"#3"}, {40, 0, u"$40"}};
    for (const Case& c : cases) {
        spot.goldCost = c.gold;
        spot.realCost = c.gems;
        auto menu = map.MenuForSpot(0, true);
        EXPECT_EQ(menu->kind, TDContextMenu::SpotPurchase);
        ASSERT_EQ(menu->items.size(), 1u);
        EXPECT_EQ(menu->items[0].text, c.caption);
    }

    spot.goldCost = 50;
    spot.realCost = 2;
    auto menu = map.MenuForSpot(0, true);
    map.economy.gold = 49;
    map.economy.gems = 5;
    EXPECT_FALSE(map.ActOnOffer(*menu, 1));
    map.economy.gold = 500;
    map.economy.gems = 1;
    EXPECT_FALSE(map.ActOnOffer(*menu, 1));
    EXPECT_EQ(map.economy.gold, 500);
    map.economy.gems = 2;
    EXPECT_TRUE(map.ActOnOffer(*menu, 1));
    EXPECT_EQ(map.economy.gold, 450);
    EXPECT_EQ(map.economy.gems, 0);

    // Too little gold for a tower: nothing is charged and nothing is built.
    map.economy.gold = 99;
    auto build = map.MenuForSpot(0, true);
    EXPECT_FALSE(map.ActOnOffer(*build, 100));
    EXPECT_EQ(map.economy.gold, 99);
    EXPECT_TRUE(map.towers.empty());
    // A row the menu does not offer (a tier row, an enemy) is never built.
    map.economy.gold = 1000;
    EXPECT_FALSE(map.ActOnOffer(*build, 101));
    EXPECT_FALSE(map.ActOnOffer(*build, 1));
    EXPECT_TRUE(map.towers.empty());
}

TEST(ContextMenuTest, LayoutAtTheCentreAndAtTheEdges)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 10000))));
    TDMap& map = *battle.map;
    auto angles = [](const TDContextMenu& menu) {
        std::vector<float> out;
        for (const auto& item : menu.items) out.push_back(item.angle);
        return out;
    };

    // Away from the edges: n items on the build arc from 90 degrees in steps of 180 / n.
    auto centre = map.MenuForSpot(0, true);
    centre->centreX = 500.0f;
    centre->centreY = 400.0f;
    centre->Layout();
    const std::vector<float> spread = angles(*centre);
    ASSERT_EQ(spread.size(), 9u);
    for (size_t k = 0; k < spread.size(); ++k) EXPECT_FLOAT_EQ(spread[k], 90.0f + k * 20.0f);

    struct Case {
        float x, y;
        float start, end;
        bool reversed;
    } cases[] = {
        {100.0f, 400.0f, 0.0f, 180.0f, false},     // left edge: list order
        {500.0f, 700.0f, 90.0f, 270.0f, true},     // bottom edge
        {900.0f, 400.0f, 180.0f, 360.0f, true},    // right edge
        {500.0f, 100.0f, 270.0f, 450.0f, false},   // top edge
        {900.0f, 100.0f, 180.0f, 360.0f, false},   // top right corner: the right edge wins
    };
    for (const Case& c : cases) {
        auto menu = map.MenuForSpot(0, true);
        menu->centreX = c.x;
        menu->centreY = c.y;
        const int firstValue = menu->items.front().value;
        menu->Layout();
        menu->Layout();   // the order is reversed once only
        EXPECT_EQ(menu->items.front().value == firstValue, !c.reversed) << c.x << "," << c.y;
        const std::vector<float> a = angles(*menu);
        const float step = (c.end - c.start) / static_cast<float>(a.size() - 1);
        for (size_t k = 0; k < a.size(); ++k) EXPECT_FLOAT_EQ(a[k], c.start + k * step) << c.x << "," << c.y;
        // Edge menus stand 80 x 1.3 away from their centre.
        float x = 0.0f, y = 0.0f;
        menu->ItemPosition(menu->items[0], 1.0f, x, y);
        EXPECT_NEAR(std::hypot(x - c.x, y - c.y), 104.0f, 0.01f);
    }
}

TEST(ContextMenuTest, FixedSidesOfTheTowerLinesAndHitTestTiming)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 10000))));
    TDContextMenu menu(*battle.map, true);
    menu.kind = TDContextMenu::Build;
    menu.arcStart = 90.0f;
    menu.arcEnd = 270.0f;
    menu.centreX = 500.0f;
    menu.centreY = 400.0f;
    for (int id : {10000, 20000, 30000, 40000}) {
        TDContextMenuItem item;
        item.value = id;
        item.row = std::make_unique<TDProto>();
        item.row->id = id;
        menu.items.push_back(std::move(item));
    }
    menu.Layout();
    // Left, above, below, right of the spot.
    EXPECT_FLOAT_EQ(menu.items[0].angle, 270.0f);
    EXPECT_FLOAT_EQ(menu.items[1].angle, 180.0f);
    EXPECT_FLOAT_EQ(menu.items[2].angle, 0.0f);
    EXPECT_FLOAT_EQ(menu.items[3].angle, 90.0f);

    // While the menu opens a press on an item finds nothing.
    EXPECT_EQ(menu.HitTest(420.0f, 400.0f), -1);
    Open(menu);
    EXPECT_EQ(menu.HitTest(420.0f, 400.0f), 10000);
    EXPECT_EQ(menu.HitTest(500.0f, 321.0f), 20000);
    EXPECT_EQ(menu.HitTest(500.0f, 480.0f), 30000);
    EXPECT_EQ(menu.HitTest(580.0f, 400.0f), 40000);
    EXPECT_EQ(menu.hoveredId, 40000);
    EXPECT_EQ(menu.HitTest(500.0f, 400.0f), -1);
    EXPECT_EQ(menu.hoveredId, -1);

    menu.Close();
    EXPECT_EQ(menu.HitTest(580.0f, 400.0f), -1);
    menu.Update(0.25f);
    EXPECT_FALSE(menu.active);
}

TEST(ContextMenuTest, ClicksOpenCloseAndChooseAsThePlayerDoes)
{
    Battle battle;
    TDMap& map = *battle.map;
    map.CreateHUD(HUDServices());
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 10000))));

    // A click near the spot opens its build menu; a press on the first item
    // while it opens only closes it.
    map.OnClick(410.0f, 260.0f);
    ASSERT_TRUE(map.contextMenu);
    EXPECT_EQ(map.contextMenu->kind, TDContextMenu::Build);
    map.OnMouseDown(400.0f, 250.0f);
    EXPECT_EQ(map.contextMenu->state, TDContextMenu::Closing);
    map.Update(0.25f);
    EXPECT_FALSE(map.contextMenu);

    // Open again, wait, press the first item: the first tower stands there.
    map.OnClick(400.0f, 250.0f);
    map.Update(0.1f);
    map.Update(0.15f);
    map.contextMenu->Layout();
    float x = 0.0f, y = 0.0f;
    map.contextMenu->ItemPosition(map.contextMenu->items[0], 1.0f, x, y);
    map.OnMouseMove(x, y);
    EXPECT_EQ(map.contextMenu->hoveredId, 100);
    map.OnMouseDown(x, y);
    ASSERT_EQ(map.towers.size(), 1u);
    EXPECT_EQ(map.towers[0]->Base().id, 100);
    EXPECT_EQ(map.contextMenu->state, TDContextMenu::Closing);
    map.Update(0.25f);

    // A click on the tower opens its menu; a click on the other spot drops it at once.
    map.OnClick(400.0f, 240.0f);
    ASSERT_TRUE(map.contextMenu);
    EXPECT_EQ(map.contextMenu->tower, map.towers[0].get());
    map.OnClick(600.0f, 350.0f);
    EXPECT_FALSE(map.contextMenu);

    // A pinned spot: the other spot opens nothing, the tower still does.
    map.pinnedSpot = 0;
    map.OnClick(600.0f, 350.0f);
    EXPECT_FALSE(map.contextMenu);
    map.OnClick(400.0f, 250.0f);
    EXPECT_TRUE(map.contextMenu);

    // Leaving play discards the menu.
    map.Defeat();
    map.Update(0.01f);
    EXPECT_FALSE(map.contextMenu);
}

TEST(ContextMenuTest, SimCommandsGoThroughTheMenuRules)
{
    Battle battle;
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 10000))));
    TDMap& map = *battle.map;
    struct Step {
        const char* line;
        bool acts;
        const char* why;
    } steps[] = {
        {"0 build 0 101", false, "row 101 is not a tower to build"},
        {"0 build 0 1", false, "row 1 is not a tower to build"},
        {"0 build 0 600", true, ""},
        {"0 upgrade 0 2", false, "the tower owes 1 update(s) of its tier first"},
        {"0 update 0", true, ""},
        {"0 update 0", false, "no update of the tier is left to buy"},
        {"0 build 1 100", true, ""},
        {"0 upgrade 1 0", false, "the tower has no tier 0"},
        {"0 upgrade 1 2", true, ""},
        {"0 sell 1", true, ""},
        {"0 sell 1", false, "no tower on spot 1"},
    };
    for (const Step& step : steps) {
        std::vector<std::string> errors;
        const std::vector<TDSimCommand> commands = ParseSimCommands(step.line, errors);
        ASSERT_EQ(commands.size(), 1u) << step.line;
        std::string why;
        EXPECT_EQ(ExecuteSimCommand(map, commands[0], &why), step.acts) << step.line;
        if (!step.acts) {
            EXPECT_EQ(why, step.why) << step.line;
        }
    }
}

namespace {

struct Recorder : TDBattleEvents {
    std::vector<std::string> seen;
    void OnTowerBuilt(const TDTower&, int spot) override { seen.push_back("built " + std::to_string(spot)); }
    void StartEffect(const TDEffectRequest& effect) override { seen.push_back("effect " + effect.name); }
};

} // namespace

TEST(BattleListenerTest, EveryPartHearsTheBattleThroughOneListener)
{
    Recorder first, second;
    std::vector<std::string> sounds, tutorial;
    TDBattleListener listener;
    listener.AddObserver(&first);
    listener.AddObserver(&second);
    listener.AddObserver(nullptr);
    listener.playSound = [&](const std::string& name) { sounds.push_back(name); };
    listener.tutorial = [&](const std::string& name) { tutorial.push_back(name); };
    TDBattleServices services;
    services.events = &listener;
    Battle battle(1, services);
    ASSERT_TRUE(battle.Start(Battle::Track(Battle::Wave(1, 1, 10000))));
    ASSERT_NE(battle.map->BuildTower(100, 1), nullptr);

    const std::vector<std::string> expected = {"effect build", "built 1"};
    EXPECT_EQ(first.seen, expected);
    EXPECT_EQ(second.seen, expected);
    EXPECT_EQ(sounds, std::vector<std::string>{"buildTower"});
    EXPECT_EQ(tutorial, (std::vector<std::string>{"level_1_1_start", "tower_built"}));

    // The sound table restarts a sound on its own channel: one enemy's hits
    // from many burning areas at once are asked for once.
    listener.PlaySounds("enemy1hit", 40);
    listener.PlaySounds("enemy2hit", 0);
    EXPECT_EQ(sounds, (std::vector<std::string>{"buildTower", "enemy1hit"}));
}
