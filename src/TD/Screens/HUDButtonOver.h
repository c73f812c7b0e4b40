#pragma once
#include "TD/Screens/HUDButton.h"
#include "TD/Screens/HUDServices.h"
#include "TD/View/TDFrameEntry.h"

#include <optional>
#include <string>

namespace file {
class ImageContainer;
}
namespace render {
class Render;
}

// A labelled two-state button of messages, dialogs and menus. Its name,
// e.g. "b1_ok", is a kind ("b1") and a command ("ok"): the layout places it
// with "button/b1_ok/pos" (and its label with "button/b1_ok/label"), and every
// button of a kind shares the pictures "button/b1_normal" and "button/b1_over".
class HUDButtonOver : public HUDButton {
public:
    HUDButtonOver(file::ImageContainer& layout, render::Render* render, const std::string& name);

    KVResultEnum Draw(render::Graphics& graphics) override;
    void Update(float dt) override;
    // Enabled, and the point lies within the current picture's rectangle
    // shifted by the offset (edges included).
    bool HitTest(float x, float y) const override;
    void OnMouseMove(float x, float y) override { pressedGrow = HitTest(x, y); }
    void OnMouseDown(float x, float y) override { state = HitTest(x, y) ? 1 : 0; }
    void OnMouseUp(float, float) override { state = 0; }

    void SetLabel(std::u16string text) { label = std::move(text); }
    void SetFont(resource::ResourceHandle<render::BMFont> value)
    {
        font = std::move(value);
        mFittedLabel.reset();
    }
    bool Placed() const { return placed; }

    std::string command;
    std::u16string label;
    bool enabled = true;
    float elapsed = 0.0f;
    float offsetX = 0.0f;
    bool pressedGrow = false;
    float scale = 1.0f;
    int state = 0;   // 0 the normal picture, 1 the over picture

private:
    const TDFrameEntry& Current() const { return state == 0 ? mNormal : mOver; }
    // The label's scale: 1, or smaller so that a long label keeps within the
    // width of its area. Measured again only when the label or font changes.
    float LabelFit();

    resource::ResourceHandle<render::BMFont> font;
    TDFrameEntry mNormal, mOver, mLabelRect;
    bool hasLabel = false;
    bool placed = false;
    std::optional<std::u16string> mFittedLabel;
    float mLabelFit = 1.0f;
};
