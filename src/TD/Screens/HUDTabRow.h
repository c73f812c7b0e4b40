#pragma once
#include "Core/Base/Result.h"
#include "TD/Screens/TDButtonFrame.h"

#include <functional>
#include <string>
#include <vector>

namespace render {
class Graphics;
}

// A row of labelled tabs over a list (the level list's difficulties, the
// shop's sections): the selected tab shows the lit picture, the others the
// plain one; a disabled tab is neither drawn nor pressed.
class HUDTabRow {
public:
    struct Tab {
        TDButtonFrame frame;   // rectangle and hover; the picture is chosen when drawn
        std::u16string label;
        bool enabled = true;
    };

    // `lit` and `plain` are the two pictures every tab shares; their size is
    // the tabs' size.
    HUDTabRow(render::Image lit, render::Image plain, float width, float height);

    void Add(std::u16string label, float x, float y, bool enabled);
    // The enabled tab whose rectangle strictly holds the point, or -1.
    int TabAt(float x, float y) const;
    int Selected() const { return mSelected; }
    void Select(int index) { mSelected = index; }
    const std::vector<Tab>& Tabs() const { return mTabs; }

    void OnMouseMove(float x, float y);
    void Update(float dt);
    // Pictures, then each label through `drawLabel` (the window's font).
    KVResultEnum Draw(render::Graphics& graphics,
                      const std::function<void(const TDFrameEntry& area, const std::u16string& label)>& drawLabel) const;

private:
    render::Image mLit, mPlain;
    float mWidth, mHeight;
    std::vector<Tab> mTabs;
    int mSelected = 0;
};
