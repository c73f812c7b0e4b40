#pragma once
#include "TD/Screens/HUDTabRow.h"
#include "TD/Screens/HUDWindow.h"
#include "TD/Screens/ShopItemPlate.h"
#include "TD/Screens/ShopScrollBar.h"

#include <memory>
#include <vector>

class TDMap;
struct TDUpgradeEntry;

// The upgrades shop: three tabs, one per section of the upgrades catalogue,
// each a scrolling list of the upgrades the player's progress offers; gems
// buy the next step of an upgrade, and "reset" (after a confirmation) sells
// every upgrade back for what it cost. Bought levels are the profile's
// stored ones whatever mode the battlefield is in, so a shop opened after a
// hardcore level sells and refunds exactly what was bought.
class HUDShopWindow : public HUDWindow {
public:
    static constexpr const char16_t* kLayout = u"td/shop";
    static constexpr int kSections = 3;
    static constexpr float kTabLeft = 216.0f, kTabPitch = 290.0f;
    // A list this long scrolls (bar, arrows, wheel and slider drag).
    static constexpr size_t kScrollingPlates = 5;
    static constexpr float kScrollRow = 105.0f;
    static constexpr float kArrowStep = 0.25f;

    // `origin` 0 from the menus (no "return_ac"), 1 from the level result (no "back_ac").
    HUDShopWindow(const HUDServices& services, TDMap& map, int origin);

    int CurrentTab() const { return mTab; }
    const std::vector<std::unique_ptr<ShopItemPlate>>& Plates() const { return mPlates; }
    const HUDTabRow* Tabs() const { return mTabs.get(); }
    const ShopScrollBar& ScrollBar() const { return mScrollBar; }
    // The list's vertical offset: -(n - 3) x 105 x position.
    float ScrollOffset() const;
    // Shows tab t (a catalogue section) from its top.
    void BuildList(int tab);
    // The gems shown: the player's balance.
    int Gems() const;

    KVResultEnum Draw(render::Graphics& graphics) override;
    void Update(float dt) override;
    // Every plate shows its upgrade's real state and price again.
    void Refresh() override;
    void OnMouseMove(float x, float y) override;
    void OnMouseDown(float x, float y) override;
    // A release on a buy button buys, unless the press was a drag along the scroll strip.
    void OnMouseUp(float x, float y) override;
    void OnMouseWheel(int delta) override;
    // The arrows scroll and answer nothing; "reset_premium_points" asks for
    // the confirmation. Nothing while the HUD's shop block is set.
    std::string ButtonAt(float x, float y) override;

private:
    // The tutorial holds the shop: buttons, tabs and the scroll bar ignore
    // presses; the plates still buy.
    bool Blocked() const;
    bool IsAvailable(int section) const;
    std::vector<const TDUpgradeEntry*> AvailableEntries(int section) const;
    void Scroll(float position);
    void Buy(ShopItemPlate& plate);

    TDMap& mMap;
    int mTab = 0;
    std::vector<std::unique_ptr<ShopItemPlate>> mPlates;
    std::unique_ptr<HUDTabRow> mTabs;
    ShopScrollBar mScrollBar;
    TDFrameEntry mHeader, mFooter;
    resource::ResourceHandle<render::BMFont> mTabFont;
    int mPressState = 0;   // 0 idle, 1 pressed on the scroll strip, 2 pressed there and moved
};
