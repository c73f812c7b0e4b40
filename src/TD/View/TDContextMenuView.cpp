/*
 * Draws the battlefield's radial context menu: each item's picture, the badges of its tower row,
 * its price or caption, and the range preview of the menu's spot. Draw lays the menu out, draws
 * the range unless the menu is closing, then places every item where the menu puts it for the
 * current openness, with openness as alpha. Pictures come from the "td/ui" set through the
 * mPictures cache. The price font is loaded on the first caption and kept; if that load fails,
 * captions are dropped for good.
 */
#include "TD/View/TDContextMenuView.h"

#include "Core/Render/AffineTransform2D.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"
#include "TD/Battle/TDContextMenu.h"
#include "TD/Battle/TDMap.h"
#include "TD/Data/AttributedText.h"
#include "TD/View/TDSetPicture.h"
#include "TD/View/TDSpritePictures.h"

#include <cmath>
#include <utility>

namespace {

constexpr const char16_t* kUi = u"td/ui";
constexpr const char16_t* kPriceFont = u"td/data/fonts/main_32_2";
constexpr float kRadiusPicture = 336.0f;
constexpr float kPi = 3.14f;

void DrawCentred(render::Graphics& graphics, const render::Image& image, float x, float y, float scale = 1.0f)
{
    // An empty image draws nothing.
    if (!image) return;
    auto draw = graphics.DrawImage(image);
    draw->alignX = 2;
    draw->alignY = 2;
    draw.Scale(scale, scale).Translate(x, y).Finish();
}

void DrawCircle(render::Graphics& graphics, float x, float y, float radius)
{
    if (radius <= 0.0f) return;
    // The circle is drawn as 48 chords, each spanning 2π/48, i.e. 7.5 degrees.
    constexpr int kSegments = 48;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2.0f * 3.1415927f * static_cast<float>(i) / kSegments;
        const float a1 = 2.0f * 3.1415927f * static_cast<float>(i + 1) / kSegments;
        graphics.DrawLine(x + radius * std::cos(a0), y + radius * std::sin(a0), x + radius * std::cos(a1),
                          y + radius * std::sin(a1))
            .Finish();
    }
}

std::u16string Digits(int value)
{
    const std::string text = std::to_string(value);
    // Widening char by char works because to_string yields only ASCII digits and a minus sign.
    return std::u16string(text.begin(), text.end());
}

} // namespace

std::string TDContextMenuView::PictureName(const TDContextMenu& menu, const TDContextMenuItem& item)
{
    // An item without a row is the buy or sell action, chosen by the menu kind.
    if (!item.row) return menu.kind == TDContextMenu::SpotPurchase ? "ui/buy" : "ui/sell";
    // Rows with 1 or 2 stars take the upgrade pictures before the id lookup. Ids not in the table
    // give an empty name.
    if (item.row->stars == 1) return "ui/lvl2";
    if (item.row->stars == 2) return "ui/lvl3";
    static const std::pair<int, const char*> kTowers[] = {
        {10000, "ui/tower_01"}, {10001, "ui/tower_01"}, {10002, "ui/tower_01"}, {10100, "ui/tower_03"},
        {10200, "ui/tower_02"}, {20000, "ui/tower_05"}, {20001, "ui/tower_05"}, {20002, "ui/tower_05"},
        {20100, "ui/tower_04"}, {20200, "ui/tower_06"}, {30000, "ui/tower_09"}, {30001, "ui/tower_09"},
        {30002, "ui/tower_09"}, {30100, "ui/tower_11"}, {30200, "ui/tower_10"}, {40000, "ui/tower_08"},
        {40001, "ui/tower_08"}, {40002, "ui/tower_08"}, {40100, "ui/tower_12"}, {40200, "ui/tower_07"}};
    for (const auto& [id, name] : kTowers)
        if (id == item.row->id) return name;
    return {};
}

std::string TDContextMenuView::BadgeName(const std::string& word)
{
    static const std::pair<const char*, const char*> kBadges[] = {
        {"dot", "ui/acid_01"},       {"aim", "ui/beam_01"},   {"splash", "ui/aoe_01"},
        {"fsplash", "ui/burn_01"},   {"stun", "ui/dazed_01"}, {"boost", "ui/hammer_01"},
        {"show_invisible", "ui/showInvisible_01"}, {"showInvisible", "ui/showInvisible_01"},
        {"gold", "ui/money_01"},     {"tele", "ui/portal_01"}, {"air", "ui/wing_01"},
        {"star1", "ui/might_01"},    {"star2", "ui/might_02"}};
    // An unknown word gives an empty name, which DrawItem drops.
    for (const auto& [key, name] : kBadges)
        if (word == key) return name;
    return {};
}

const render::Image& TDContextMenuView::Picture(const std::string& name)
{
    return TDSetPicture(mPictures, kUi, name);
}

void TDContextMenuView::Draw(render::Graphics& graphics, const TDMap& map, TDContextMenu& menu)
{
    if (!menu.active || menu.items.empty()) return;
    // Layout runs every frame, before item positions are read.
    menu.Layout();
    if (menu.state != TDContextMenu::Closing) DrawRange(graphics, map, menu);
    const float openness = menu.Openness();
    for (const TDContextMenuItem& item : menu.items) {
        float x = 0.0f, y = 0.0f;
        menu.ItemPosition(item, openness, x, y);
        // The colour is set again for each item because DrawItem changes it for captions.
        graphics.SetColour(1, 1, 1, openness);
        DrawItem(graphics, map, menu, item, x, y);
    }
    graphics.SetColour(1, 1, 1, 1);
}

void TDContextMenuView::DrawItem(render::Graphics& graphics, const TDMap& map, const TDContextMenu& menu,
                                 const TDContextMenuItem& item, float x, float y)
{
    const float openness = menu.Openness();
    DrawCentred(graphics, Picture(PictureName(menu, item)), x, y);
    if (item.row) {
        std::vector<std::string> badges;
        for (const std::string& word : item.row->addonList)
            if (std::string name = BadgeName(word); !name.empty()) badges.push_back(std::move(name));
        // A half ring under the item.
        for (size_t k = 0; k < badges.size(); ++k) {
            // Badges spread evenly along a half ring, k+1 of n+1 steps over 180 degrees starting
            // at 270. For example, two badges sit at 330 and 390 degrees: at x∓17.5, y+30.3.
            const float b = (270.0f + static_cast<float>(k + 1) * 180.0f / static_cast<float>(badges.size() + 1)) *
                            kPi / 180.0f;
            DrawCentred(graphics, Picture(badges[k]), x + 35.0f * std::sin(b), y + 35.0f * std::cos(b));
        }
        // The price is tinted red when gold cannot cover it; alpha still follows openness.
        if (map.economy.gold < item.price) graphics.SetColour(0.94f, 0.44f, 0.44f, openness);
        else graphics.SetColour(1, 1, 1, openness);
        DrawCaption(graphics, u"$" + Digits(static_cast<int>(item.price)), x, y - 30.0f);
    } else if (menu.kind == TDContextMenu::SpotPurchase) {
        const TDSpot& spot = map.level.spots[static_cast<size_t>(menu.spotIndex)];
        const bool unaffordable = map.economy.gold < spot.goldCost || map.economy.gems < spot.realCost;
        // The purchase caption turns opaque red only when the menu is fully open and gold or gems
        // fall short. Otherwise it fades in white.
        if (menu.state == TDContextMenu::Open && unaffordable) graphics.SetColour(1, 0, 0, 1);
        else graphics.SetColour(1, 1, 1, openness);
        DrawCaption(graphics, item.text, x, y - 30.0f);
    }
    // Resets the tint for the next item.
    graphics.SetColour(1, 1, 1, openness);
}

void TDContextMenuView::DrawCaption(render::Graphics& graphics, const std::u16string& text, float x, float y)
{
    if (text.empty()) return;
    // mFontTried makes loading happen once. A failed load leaves mFont empty, so every later
    // caption draws nothing.
    if (!mFontTried) {
        mFontTried = true;
        mFont = resource::ResourceManager::Instance().Get<render::BMFont>(kPriceFont);
        if (mFont && !mFont->IsLoaded()) {
            mFont->SetRenderer(&mPictures.GetRender());
            if (mFont->Load() != KV_OK) mFont.Reset();
        }
    }
    if (!mFont) return;
    AttributedText line;
    line.font = mFont;
    // '$' and '#' in the text are drawn as the money and gem pictures, so "$" + digits shows a
    // coin before the price.
    line.SetImage(u'$', Picture("ui/context_money"));
    line.SetImage(u'#', Picture("ui/context_gem"));
    line.text = text;
    line.Rebuild();
    render::AffineTransform2D at;
    at.Translate(x, y);
    line.Draw(graphics, at);
    // Leaves no font set on graphics for later drawing.
    graphics.SetFont(nullptr);
}

void TDContextMenuView::DrawRange(render::Graphics& graphics, const TDMap& map, const TDContextMenu& menu)
{
    // Purchase menus and menus without a spot show no range.
    if (menu.kind == TDContextMenu::SpotPurchase || menu.spotIndex < 0) return;
    const TDSpot& spot = map.level.spots[static_cast<size_t>(menu.spotIndex)];
    const float m = spot.RadiusMult();
    // f is the timer's fractional part, 0 to 1, so the outer ring grows from nothing and fades
    // with alpha 1 - f once per timer unit.
    const float f = menu.timer - std::floor(menu.timer);
    const render::Image& picture = Picture("ui/radius");
    float scale = 0.0f, circle = 0.0f, ring = 0.0f;
    if (menu.kind == TDContextMenu::Build) {
        // A Build menu shows a range only for a hovered item with a row; a hoveredId of 0 or less
        // means none.
        const TDContextMenuItem* hovered = menu.hoveredId > 0 ? menu.FindValue(menu.hoveredId) : nullptr;
        if (!hovered || !hovered->row) return;
        const float r = hovered->row->r;
        // For example, r 168 with m 1 gives scale 0.5, circle 84 and a ring of up to 94.5.
        scale = r * m / kRadiusPicture;
        circle = r * m * 0.5f;
        ring = circle * 1.125f * f;
    } else {
        if (!menu.tower) return;
        const TDContextMenuItem* hovered = menu.hovered;
        if (hovered && !hovered->row) {
            // The sell item: the picture alone, at its own size.
            graphics.SetColour(1, 1, 1, 1);
            DrawCentred(graphics, picture, spot.x, spot.y);
            return;
        }
        // With nothing hovered, the radius comes from the upgraded copy of the tower's current
        // row.
        const float r = hovered ? hovered->row->r : map.UpgradedCopy(menu.tower->TierRow())->r;
        scale = r * m / kRadiusPicture;
        // Equals r * m * 0.5, the same circle as in the Build branch.
        circle = scale * 168.0f;
        // Unlike Build, the ring grows to 1.125 times the mean of the tower's bonus radius and r,
        // multiplied by both m and scale.
        ring = (menu.tower->bonus.r + r) * 0.5f * m * scale * 1.125f * f;
    }
    graphics.SetColour(1, 1, 1, 1);
    DrawCentred(graphics, picture, spot.x, spot.y, scale);
    graphics.SetColour(0.71f, 0.63f, 0.31f, 1.0f);
    DrawCircle(graphics, spot.x, spot.y, circle);
    graphics.SetColour(0.0f, 0.36f, 0.125f, 1.0f - f);
    DrawCircle(graphics, spot.x, spot.y, ring);
    graphics.SetColour(1, 1, 1, 1);
}
