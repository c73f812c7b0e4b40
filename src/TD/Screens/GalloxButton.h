#pragma once
#include "Core/Gui/GameControl.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/Font.h"
#include "Core/Resource/ResourceHandle.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/ButtonMediator.h"

#include <memory>
#include <string>
#include <vector>

namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
}
namespace render {
class Render;
}

// Moves a fade value towards `target` by at most `step`, stopping exactly on it.
float GalloxFadeTowards(float value, float target, float step);

// The game's skinned push button: a normal and a highlighted picture from a
// layout (both hit-tested, pixel-exact) over an extra picture that never is.
// Hovering fades the highlight in; a press shrinks the button by up to 5 %.
// The control's layer sits at the centre of the normal picture, so scaling
// keeps the button in place; labels are centred on it.
class GalloxButton : public gui::GameControl, public widget::ButtonMediator, public widget::Button {
public:
    GalloxButton();
    ~GalloxButton() override;

    // The pictures of the three entries of `folder` (not owned). Fails when
    // the normal or the highlighted one is missing; the extra one is optional
    // (empty name or no such entry).
    KVResultEnum Build(render::Render* render, file::ImageContainer* folder, const std::u16string& normal,
                       const std::u16string& highlighted, const std::u16string& extra);
    // Puts the button's centre at (x, y) of its parent layer.
    void MoveTo(float x, float y);
    // A text centred on the button, `dy` below its centre, scaled by `scale`
    // and further shrunk to fit `maxWidth` x `maxHeight` (0: no limit).
    void AddLabel(const std::u16string& text, resource::ResourceHandle<render::Font> font, float dy = 0,
                  float scale = 1, float maxWidth = 0, float maxHeight = 0);

    void ApplyState(int state) override;
    KVResultEnum OnUpdate(float dt) override;

    float HoverFade() const { return mHoverFade; }
    float PressFade() const { return mPressFade; }
    layer::ImageLayer* NormalPicture() const { return mNormal; }
    layer::ImageLayer* HighlightedPicture() const { return mHighlighted; }

    static constexpr float kHoverRate = 3.0f, kPressRate = 5.0f;

protected:
    // Opacities and scale from the fades.
    virtual void ApplyFades();
    // Builds a picture under the control's layer; null when the entry is missing.
    layer::ImageLayer* CreatePicture(const std::u16string& entry, int hitMode);
    // Makes a picture's clicks reach this button.
    void Listen(layer::ImageLayer* picture);

    layer::ImageLayer* mNormal = nullptr;
    layer::ImageLayer* mHighlighted = nullptr;
    layer::ImageLayer* mExtra = nullptr;
    float mHoverFade = 0.0f, mPressFade = 0.0f;
    // How the normal picture takes the mouse: it clicks the button, unless a
    // subclass chooses otherwise before building.
    int mNormalHitMode = gui::GameControlHelper::HitDefault;

private:
    std::vector<std::unique_ptr<layer::TextLayer>> mLabels;
};
