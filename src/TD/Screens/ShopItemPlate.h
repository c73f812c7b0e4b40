#pragma once
#include "Core/Base/Result.h"
#include "Core/Render/BMFont.h"
#include "Core/Resource/ResourceHandle.h"
#include "TD/Screens/HUDServices.h"
#include "TD/View/TDFrameEntry.h"

#include <functional>
#include <string>
#include <vector>

namespace render {
class Graphics;
}
struct TDUpgradeEntry;

// One upgrade in the shop's list: its icon and name, what the next step
// does, the steps bought so far as markers, and the price with the buy
// button, or "fully upgraded" once every step is bought.
class ShopItemPlate {
public:
    // The visible part of the list: a buy button outside it cannot be pressed.
    static constexpr float kListTop = 170.0f, kListBottom = 610.0f;
    static constexpr float kPriceRed[4] = {0.94f, 0.44f, 0.44f, 1.0f};

    // Finds a picture of the shop layout by name (false when missing).
    using FindPicture = std::function<bool(const std::u16string& name, TDFrameEntry& out)>;
    // Draws a text centred on an area in a font and the current colour.
    using DrawText = std::function<void(const TDFrameEntry& area, const std::u16string& text, render::BMFont* font)>;

    // Plate `n` of the list: the layout's plate moved down by n rows. Shows
    // nothing bought until the first Refresh.
    ShopItemPlate(const HUDServices& services, const TDUpgradeEntry& entry, const FindPicture& find, int n);

    int UpgradeId() const;
    bool Complete() const { return complete; }
    // Shows bought level `level` (-1: none) against the gem balance.
    void Refresh(int level, int gems);
    // The pointer over the buy button, with the list scrolled by `scroll`.
    bool InBuyZone(float x, float y, float scroll) const;
    void OnMouseMove(float x, float y, float scroll);
    void Update(float dt);
    KVResultEnum Draw(render::Graphics& graphics, float scroll, const DrawText& drawText) const;

    static constexpr float kRowPitch = 99.0f;

    // What Refresh decided, for tests and drawing.
    bool complete = false;
    bool hover = false;
    float buyScale = 1.0f;
    bool buyShown = false;
    bool buyLitShown = false;
    int price = 0;
    bool priceRed = false;
    std::u16string description;
    std::vector<bool> markers;   // one per step marker

private:
    // The buy button's rectangle on screen.
    TDFrameEntry BuyRect(float scroll) const;

    HUDServices mServices;
    const TDUpgradeEntry& mEntry;
    TDFrameEntry mPlate, mIcon, mEmpty, mBuy, mBuyLit, mGem;
    std::vector<TDFrameEntry> mMarkers;
    std::u16string mName;
    resource::ResourceHandle<render::BMFont> mNameFont, mTextFont;
};
