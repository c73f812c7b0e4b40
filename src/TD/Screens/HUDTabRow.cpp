/*
 * Keeps a row of tabs that share two pictures. Add appends a tab of the row's fixed size, TabAt
 * and OnMouseMove hit-test only enabled tabs, and Update eases each tab's hover scale. Draw gives
 * the lit picture to the tab whose index equals the selected index the owner sets; an index
 * matching no tab leaves every tab plain.
 */
#include "TD/Screens/HUDTabRow.h"

#include "Core/Render/Graphics.h"
#include "TD/Screens/HUDWindow.h"

HUDTabRow::HUDTabRow(render::Image lit, render::Image plain, float width, float height)
    : mLit(std::move(lit)), mPlain(std::move(plain)), mWidth(width), mHeight(height)
{
}

void HUDTabRow::Add(std::u16string label, float x, float y, bool enabled)
{
    Tab tab;
    tab.frame.x = x;
    tab.frame.y = y;
    tab.frame.width = mWidth;
    tab.frame.height = mHeight;
    tab.label = std::move(label);
    tab.enabled = enabled;
    mTabs.push_back(std::move(tab));
}

// When rectangles overlap the first enabled tab wins; the index counts disabled tabs too, so it
// matches the position in Tabs().
int HUDTabRow::TabAt(float x, float y) const
{
    for (size_t i = 0; i < mTabs.size(); ++i)
        if (mTabs[i].enabled && mTabs[i].frame.Contains(x, y)) return static_cast<int>(i);
    return -1;
}

void HUDTabRow::OnMouseMove(float x, float y)
{
    // Disabled tabs are kept out of hover, so they never grow.
    for (Tab& tab : mTabs) tab.frame.hover = tab.enabled && tab.frame.Contains(x, y);
}

void HUDTabRow::Update(float dt)
{
    for (Tab& tab : mTabs) tab.frame.UpdateHover(dt);
}

KVResultEnum HUDTabRow::Draw(render::Graphics& graphics,
                             const std::function<void(const TDFrameEntry&, const std::u16string&)>& drawLabel) const
{
    for (size_t i = 0; i < mTabs.size(); ++i) {
        const Tab& tab = mTabs[i];
        if (!tab.enabled) continue;
        const TDButtonFrame& f = tab.frame;
        // Centred on the tab's rectangle and grown by its hover scale; the label is drawn
        // afterwards, on top.
        HUDDrawCentred(graphics, static_cast<int>(i) == mSelected ? mLit : mPlain, f.x + f.width / 2,
                       f.y + f.height / 2, f.hoverScale);
        drawLabel(f, tab.label);
    }
    return KV_OK;
}
