/*
 * Runs the upgrade shop: section tabs, a scrolling list of ShopItemPlate for the chosen section, a
 * scroll bar and the gem balance. The constructor builds tabs only for sections with something to
 * sell, and BuildList fills the plates for a tab. Refresh pushes each plate's stored upgrade level
 * and the balance into it. A press that starts on the scroll strip becomes a drag once the mouse
 * moves, and OnMouseUp buys only when no drag happened. While the HUD's shopBlock is set, tabs,
 * scroll bar and buttons ignore presses, but releases can still buy.
 */
#include "TD/Screens/HUDShopWindow.h"

#include "Core/Base/StringConvert.h"
#include "Core/Render/Graphics.h"
#include "TD/Battle/TDMap.h"
#include "TD/Data/TDUpgrades.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Progress/TDProgress.h"
#include "TD/Screens/HUD.h"

namespace {

// The strip along the scroll bar: a press there that moves is a drag, never a purchase.
constexpr float kStripLeft = 865.0f, kStripRight = 909.0f, kStripTop = 201.0f, kStripBottom = 619.0f;
// The list shows three plates without scrolling.
constexpr int kVisiblePlates = 3;

// find's result is ignored, so a missing name yields a default-constructed entry.
TDFrameEntry Found(const std::function<bool(const std::u16string&, TDFrameEntry&)>& find, const std::u16string& name)
{
    TDFrameEntry entry;
    find(name, entry);
    return entry;
}

} // namespace

HUDShopWindow::HUDShopWindow(const HUDServices& services, TDMap& map, int origin)
    : HUDWindow(services), mMap(map), mScrollBar({}, {}), mTabFont(HUDFont(kHUDFontMain))
{
    LoadLayout(kLayout);
    // Exactly one of the two return buttons stays shown: origin 0 hides "return_ac", any other
    // hides "back_ac".
    if (TDButtonFrame* hidden = FindButton(origin == 0 ? "return_ac" : "back_ac")) hidden->shown = false;
    SetFont(HUDFont(kHUDFontLarge));
    SetText("caption", Services().Localize(u"shop"));

    auto find = [this](const std::u16string& name, TDFrameEntry& out) { return FindLayoutEntry(name, out); };
    TDFrameEntry lit, plain;
    if (find(u"tabs/up_button_ac", lit) && find(u"tabs/up_button_in", plain)) {
        // Tabs exist only when both tab pictures are found; otherwise mTabs stays null and every
        // tab step below is skipped.
        mTabs = std::make_unique<HUDTabRow>(lit.image, plain.image, lit.width, lit.height);
        float x = kTabLeft;
        for (int i = 0; i < kSections; ++i) {
            const bool enabled = IsAvailable(i);
            mTabs->Add(Services().Localize(u"shop_tab_" + base::ConvertToWide(std::to_string(i))), x, lit.y + lit.height,
                       enabled);
            // Sections with nothing to sell leave no gap.
            if (enabled) x += kTabPitch;
        }
        // Tab 0 is selected even when disabled, matching BuildList(0) below.
        mTabs->Select(0);
    }
    // Replaces the empty bar built in the initializer list once the layout entries are known.
    mScrollBar = ShopScrollBar(Found(find, u"scroll/bar"), Found(find, u"scroll/slider_in"));
    find(u"back_header", mHeader);
    find(u"back_footer", mFooter);
    SetText("gems", base::ConvertToWide(std::to_string(Gems())));
    BuildList(0);
}

int HUDShopWindow::Gems() const
{
    // Without a profile the battlefield's own counter is used.
    return mMap.services.profile ? mMap.services.profile->GetGems() : mMap.economy.gems;
}

std::vector<const TDUpgradeEntry*> HUDShopWindow::AvailableEntries(int section) const
{
    std::vector<const TDUpgradeEntry*> entries;
    const TDBattleServices& s = mMap.services;
    if (!s.upgrades || !s.profile || !s.episodes) return entries;
    // The towers and spells the player's furthest progress has opened; the
    // difficulty the player plays (hardcore counts the stored one).
    const int mode = mMap.mode == TDProfile::kHardcore ? s.profile->GetMode() : mMap.mode;
    auto unlocked = [&s, mode](int id) {
        // Without an unlock table every entry passes the progress test.
        return !s.unlocks || tdprogress::IsAvailableAtProgress(*s.unlocks, *s.episodes, *s.profile, mode, id);
    };
    for (const TDUpgradeEntry* entry : s.upgrades->GetEntriesBySection(section))
        if (TDUpgrades::IsEntryAvailable(*entry, unlocked)) entries.push_back(entry);
    return entries;
}

bool HUDShopWindow::IsAvailable(int section) const { return !AvailableEntries(section).empty(); }

void HUDShopWindow::BuildList(int tab)
{
    mTab = tab;
    mPlates.clear();
    // The scroll goes back to the top, so a new section never opens part-way down.
    mScrollBar.SetPosition(0.0f);
    auto find = [this](const std::u16string& name, TDFrameEntry& out) { return FindLayoutEntry(name, out); };
    for (const TDUpgradeEntry* entry : AvailableEntries(tab))
        mPlates.push_back(
            std::make_unique<ShopItemPlate>(Services(), *entry, find, static_cast<int>(mPlates.size())));
    const bool scrolls = mPlates.size() >= kScrollingPlates;
    // The bar and both arrow buttons appear only once the list reaches kScrollingPlates.
    mScrollBar.shown = scrolls;
    for (const char* arrow : {"down_in", "up_in"})
        if (TDButtonFrame* button = FindButton(arrow)) button->shown = scrolls;
    Refresh();
}

float HUDShopWindow::ScrollOffset() const
{
    if (mPlates.size() < kScrollingPlates) return 0.0f;
    // The list shifts by (plates - 3) rows times the bar position: with 5 plates and position 0.5
    // it moves up by one kScrollRow, with position 0 it does not move.
    return -static_cast<float>(static_cast<int>(mPlates.size()) - kVisiblePlates) * kScrollRow * mScrollBar.Position();
}

void HUDShopWindow::Scroll(float position) { mScrollBar.SetPosition(position); }

void HUDShopWindow::Refresh()
{
    TDProfile* profile = mMap.services.profile;
    const int gems = Gems();
    for (const auto& plate : mPlates)
        plate->Refresh(profile ? profile->GetStoredUpgradeLevel(plate->UpgradeId()) : -1, gems);
    SetText("gems", base::ConvertToWide(std::to_string(gems)));
}

void HUDShopWindow::Buy(ShopItemPlate& plate)
{
    Services().PlaySound("simple");
    const TDBattleServices& s = mMap.services;
    // The sound plays in any case; the counter sync and the save happen only after a successful
    // purchase.
    if (s.upgrades && s.profile && tdprogress::BuyNextUpgradeStep(*s.upgrades, *s.profile, plate.UpgradeId())) {
        // The battlefield's gem counter follows the profile's balance.
        mMap.economy.gems = s.profile->GetGems();
        s.profile->Save();
    }
    // Every plate, not only this one: the balance changed for all of them.
    Refresh();
}

void HUDShopWindow::Update(float dt)
{
    HUDWindow::Update(dt);
    if (mTabs) mTabs->Update(dt);
    for (const auto& plate : mPlates) plate->Update(dt);
    // Rewritten every frame, so balance changes made elsewhere show at once.
    SetText("gems", base::ConvertToWide(std::to_string(Gems())));
}

void HUDShopWindow::OnMouseMove(float x, float y)
{
    for (const auto& plate : mPlates) plate->OnMouseMove(x, y, ScrollOffset());
    HUDWindow::OnMouseMove(x, y);
    if (mPlates.size() >= kScrollingPlates) {
        // Only a press that began on the strip (state 1) turns into a drag; other presses stay at
        // 0.
        if (mPressState == 1) mPressState = 2;
        // Every move reaches the bar while the list scrolls; the bar itself decides whether it is
        // being dragged.
        mScrollBar.OnDrag(y);
    }
    if (mTabs) mTabs->OnMouseMove(x, y);
}

void HUDShopWindow::OnMouseDown(float x, float y)
{
    // Recorded before the block check, so strip presses are tracked even while blocked.
    if (x >= kStripLeft && x <= kStripRight && y >= kStripTop && y <= kStripBottom) mPressState = 1;
    // While the tutorial holds the shop, only the plates take presses.
    if (Blocked()) {
        Refresh();
        return;
    }
    mScrollBar.OnMouseDown(x, y);
    if (mTabs) {
        const int tab = mTabs->TabAt(x, y);
        // TabAt gives -1 on a miss; a hit plays the sound and rebuilds the list, which resets the
        // scroll.
        if (tab >= 0) {
            Services().PlaySound("simple");
            mTabs->Select(tab);
            BuildList(tab);
        }
    }
    Refresh();
}

void HUDShopWindow::OnMouseUp(float x, float y)
{
    // A drag (state 2) never buys; otherwise the first incomplete plate whose buy zone, shifted by
    // the scroll, holds the point is bought, at most one per release.
    if (mPressState != 2) {
        const float scroll = ScrollOffset();
        for (const auto& plate : mPlates)
            if (!plate->Complete() && plate->InBuyZone(x, y, scroll)) {
                Buy(*plate);
                break;
            }
    }
    mScrollBar.OnMouseUp();
    // Every release ends the press, so the next press starts from state 0.
    mPressState = 0;
}

void HUDShopWindow::OnMouseWheel(int delta)
{
    // A delta of 120 lowers the position by 120/1024, about 0.117; a list too short to scroll
    // ignores the wheel.
    if (mPlates.size() >= kScrollingPlates) Scroll(mScrollBar.Position() - static_cast<float>(delta) / 1024.0f);
}

bool HUDShopWindow::Blocked() const
{
    const HUD* hud = mMap.GetHUD();
    // With no HUD the shop is never blocked.
    return hud && hud->shopBlock != 0;
}

std::string HUDShopWindow::ButtonAt(float x, float y)
{
    if (Blocked()) return {};
    const std::string button = HUDWindow::ButtonAt(x, y);
    if (button == "down_in" || button == "up_in") {
        // Arrow presses step the scroll by kArrowStep and are consumed, so the caller sees an
        // empty command.
        Scroll(mScrollBar.Position() + (button == "down_in" ? kArrowStep : -kArrowStep));
        return {};
    }
    if (button.find("reset_premium_points") != std::string::npos) {
        if (HUD* hud = mMap.GetHUD()) {
            hud->ShowModalDialog(Services().Localize(u"reset_upgrades_title"),
                                 Services().Localize(u"reset_upgrades_message"), TDMap::ShopResetConfirm);
            // Any command containing "reset_premium_points" opens the question and enters
            // ShopResetConfirm; the command is still returned.
            mMap.SetScreenState(TDMap::ShopResetConfirm);
        }
    }
    return button;
}

KVResultEnum HUDShopWindow::Draw(render::Graphics& graphics)
{
    // The layout pictures go first, so the plates, scroll bar, header, footer, buttons, texts and
    // tabs all draw over them in that order.
    DrawImages(graphics);
    const float scroll = ScrollOffset();
    auto text = [this, &graphics](const TDFrameEntry& area, const std::u16string& shown, render::BMFont* font) {
        DrawTextIn(graphics, area, shown, font);
    };
    // Each plate draws its labels through the window's DrawTextIn via this lambda.
    for (const auto& plate : mPlates) KV_RETURN_IF_FAILED(plate->Draw(graphics, scroll, text));
    graphics.SetColour(1, 1, 1, 1);
    if (mScrollBar.shown) {
        const TDFrameEntry& bar = mScrollBar.Bar();
        const TDFrameEntry& slider = mScrollBar.Slider();
        HUDDrawCentred(graphics, bar.image, bar.x + bar.width / 2, bar.y + bar.height / 2);
        HUDDrawCentred(graphics, slider.image, slider.x + slider.width / 2, slider.y + slider.height / 2);
    }
    // Header and footer cover the list where it leaves its window; the
    // buttons and texts stay above them.
    HUDDrawCentred(graphics, mHeader.image, mHeader.x + mHeader.width / 2, mHeader.y + mHeader.height / 2);
    HUDDrawCentred(graphics, mFooter.image, mFooter.x + mFooter.width / 2, mFooter.y + mFooter.height / 2);
    DrawButtons(graphics);
    DrawTexts(graphics);
    if (mTabs)
        KV_RETURN_IF_FAILED(mTabs->Draw(graphics, [this, &graphics](const TDFrameEntry& area, const std::u16string& label) {
            DrawTextIn(graphics, area, label, mTabFont.Get());
        }));
    // Colour is reset so later drawing is not tinted.
    graphics.SetColour(1, 1, 1, 1);
    return KV_OK;
}
