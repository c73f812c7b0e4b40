/*
 * Lays out and draws one plate of the shop's upgrade list. The constructor fetches the layout
 * pictures through the find callback and moves them n rows down, so plate 2 sits 198 lower, then
 * shows nothing bought. Refresh sets the public state from the bought level and the gem balance.
 * OnMouseMove and Update drive the hover and the growing buy button, and Draw reads all of it with
 * the list's scroll offset added, drawing texts through the caller's callback.
 */
#include "TD/Screens/ShopItemPlate.h"

#include "Core/Base/StringConvert.h"
#include "Core/Render/Graphics.h"
#include "TD/Data/TDUpgrades.h"
#include "TD/Screens/HUDWindow.h"

#include <algorithm>

namespace {

// Offsets and sizes in design-area units, relative to the plate's top left unless noted.
constexpr float kTextWidth = 333.0f, kPriceWidth = 70.0f, kLineHeight = 30.0f;
constexpr float kIconX = 35.0f, kIconMiddle = 60.0f, kNameY = 45.0f, kDescriptionY = 74.0f, kDescriptionLeft = 90.0f;
constexpr float kPriceX = 650.0f, kPriceY = 60.0f;
constexpr float kMarkerDrop = 20.0f;   // markers sit this much lower than laid out
constexpr float kBuyInset = 5.0f;      // the buy button answers this far inside its edges
// An upgrade of one step shows its single purchase with all six markers.
constexpr int kSingleStepMarkers = 6;

// Decimal digits as UTF-16, so 12 becomes u"12".
std::u16string Number(int value) { return base::ConvertToWide(std::to_string(value)); }

// A one-line-high rectangle centred on the point. For example, centre (500, 100) with width 70
// gives x 465, y 85 and a size of 70 by 30.
TDFrameEntry Area(float centreX, float centreY, float width)
{
    TDFrameEntry area;
    area.x = centreX - width / 2;
    area.y = centreY - kLineHeight / 2;
    area.width = width;
    area.height = kLineHeight;
    return area;
}

} // namespace

ShopItemPlate::ShopItemPlate(const HUDServices& services, const TDUpgradeEntry& entry, const FindPicture& find, int n)
    : mServices(services), mEntry(entry), mNameFont(HUDFont(kHUDFontMain)),
      mTextFont(HUDFont(u"td/data/fonts/main_32_2"))
{
    const float down = kRowPitch * static_cast<float>(n);
    // The plate itself is moved only by the row offset, without a drop.
    find(u"item_plate/layer_1", mPlate);
    // Every part keeps its place relative to the plate, one row further down per plate.
    auto place = [&](const std::u16string& name, TDFrameEntry& out, float drop) {
        // A missing picture leaves out untouched and is not moved.
        if (!find(name, out)) return false;
        out.y += down + drop;
        return true;
    };
    mPlate.y += down;
    // The icon sits 35 in from the plate's left and is centred 60 below its top, so an icon 40
    // high gets y = plate.y + 40.
    if (find(u"icons/" + entry.icon, mIcon)) {
        mIcon.x = mPlate.x + kIconX;
        mIcon.y = mPlate.y + kIconMiddle - mIcon.height / 2;
    }
    place(u"item_plate/stars/clear_star", mEmpty, kMarkerDrop);
    // An upgrade with 3 steps looks up star_01 to star_03. Marker pictures the layout lacks are
    // skipped, so mMarkers can be shorter than count.
    const int count = entry.steps.size() == 1 ? kSingleStepMarkers : static_cast<int>(entry.steps.size());
    for (int i = 1; i <= count; ++i) {
        TDFrameEntry marker;
        if (place(u"item_plate/stars/star_0" + Number(i), marker, kMarkerDrop)) mMarkers.push_back(marker);
    }
    place(u"item_plate/buy_in", mBuy, 0.0f);
    place(u"item_plate/buy_ac", mBuyLit, 0.0f);
    place(u"item_plate/grem", mGem, 0.0f);
    mName = mServices.Localize(u"upgrade_" + Number(entry.id) + u"_name");
    // Level -1 lights no marker and offers step 0.
    Refresh(-1, 0);
}

int ShopItemPlate::UpgradeId() const { return mEntry.id; }

void ShopItemPlate::Refresh(int level, int gems)
{
    // Sized to mMarkers so Draw can index both together.
    markers.assign(mMarkers.size(), false);
    for (size_t i = 0; i < markers.size(); ++i)
        markers[i] = mEntry.steps.size() == 1 ? level >= 0 : level >= static_cast<int>(i);
    const int next = level + 1;
    const TDUpgradeStep* step = TDUpgrades::GetStep(mEntry, next);
    // Having no next step is what marks the plate as complete.
    complete = step == nullptr;
    const std::u16string key = u"upgrade_" + Number(mEntry.id);
    if (step) {
        buyShown = true;
        price = step->costR;
        priceRed = gems < price;
        // For example, with 50 gems and a cost of 80, the price turns red and the lit button stays
        // hidden even under the pointer.
        buyLitShown = hover && !priceRed;
        description = mServices.Localize(key + u"_step" + Number(next));
    } else {
        buyShown = buyLitShown = false;
        // Clearing hover lets Update shrink the buy button back to 1.0.
        hover = false;
        price = 0;
        priceRed = false;
        description = mServices.Localize(key + u"_complete");
    }
}

TDFrameEntry ShopItemPlate::BuyRect(float scroll) const
{
    TDFrameEntry rect = mBuyLit;
    rect.y += scroll;
    return rect;
}

bool ShopItemPlate::InBuyZone(float x, float y, float scroll) const
{
    // Outside the visible band of the list, the button never answers, even where it is drawn.
    if (y < kListTop || y > kListBottom) return false;
    const TDFrameEntry r = BuyRect(scroll);
    // Strict bounds 5 inside each edge, so a button 100 wide at x 200 answers only for 205 < x <
    // 295.
    return x > r.x + kBuyInset && x < r.x + r.width - kBuyInset && y > r.y + kBuyInset &&
           y < r.y + r.height - kBuyInset;
}

void ShopItemPlate::OnMouseMove(float x, float y, float scroll)
{
    // Complete plates ignore the pointer, so their hover stays cleared.
    if (complete) return;
    hover = InBuyZone(x, y, scroll);
    buyLitShown = hover;
}

void ShopItemPlate::Update(float dt)
{
    // Grows at 0.5 per second up to 1.1 and shrinks at 1 per second back to 1.0. Reaching 1.1 from
    // 1.0 takes 0.2 seconds.
    buyScale = hover ? std::min(1.1f, buyScale + dt * 0.5f) : std::max(1.0f, buyScale - dt);
}

KVResultEnum ShopItemPlate::Draw(render::Graphics& graphics, float scroll, const DrawText& drawText) const
{
    // Centres each picture on its own rectangle, moved down by the scroll.
    auto picture = [&](const TDFrameEntry& e, float scale = 1.0f) {
        HUDDrawCentred(graphics, e.image, e.x + e.width / 2, e.y + e.height / 2 + scroll, scale);
    };
    // Starts from opaque white, since the price may have left the colour red.
    graphics.SetColour(1, 1, 1, 1);
    picture(mPlate);
    picture(mIcon);
    picture(mEmpty);
    for (size_t i = 0; i < mMarkers.size(); ++i)
        if (markers[i]) picture(mMarkers[i]);
    // The buy button grows around the centre of its lit picture.
    const float buyX = mBuyLit.x + mBuyLit.width / 2, buyY = mBuyLit.y + mBuyLit.height / 2 + scroll;
    if (buyShown) HUDDrawCentred(graphics, mBuy.image, buyX, buyY, buyScale);
    if (buyLitShown) HUDDrawCentred(graphics, mBuyLit.image, buyX, buyY, buyScale);
    if (buyShown) picture(mGem);

    // The name is centred on the plate, and the description 90 to the left of its middle.
    const float middle = mPlate.x + mPlate.width / 2;
    drawText(Area(middle, mPlate.y + kNameY + scroll, kTextWidth), mName, mNameFont.Get());
    drawText(Area(middle - kDescriptionLeft, mPlate.y + kDescriptionY + scroll, kTextWidth), description,
             mTextFont.Get());
    if (buyShown) {
        // Only the price is tinted, and white is restored right after it.
        if (priceRed) graphics.SetColour(kPriceRed[0], kPriceRed[1], kPriceRed[2], kPriceRed[3]);
        drawText(Area(mPlate.x + kPriceX, mPlate.y + kPriceY + scroll, kPriceWidth), Number(price), mNameFont.Get());
        graphics.SetColour(1, 1, 1, 1);
    }
    return KV_OK;
}
