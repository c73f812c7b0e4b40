#pragma once
#include "Core/Render/Image.h"
#include "TD/Screens/HUDButton.h"

#include <string>

class TDMap;
struct TDSpellSlot;

// The HUD button of one spell: it sits on a spell slot of the HUD layout and
// shows the battlefield's cooldown of its spell (the battlefield's spell slot
// of the same key holds the state; the button only draws and hit-tests it).
class HUDSpellButton : public HUDButton {
public:
    // `icon` and `fill` are the spells sheet's pictures (invalid: not drawn;
    // the hit box is then square).
    HUDSpellButton(const TDMap& map, int key, int index, std::string name, float centreX, float centreY,
                   render::Image icon, render::Image fill);

    KVResultEnum Draw(render::Graphics& graphics) override;
    // The icon alone, centred on (x, y): the cursor of a selected spell.
    KVResultEnum DrawAt(render::Graphics& graphics, float x, float y) const;
    // Hover growth; the cooldown itself runs on the battlefield at the game speed.
    void Update(float dt) override;
    // The 70-unit wide box on the slot centre, as high as the icon's
    // proportions make it, edges included.
    bool HitTest(float x, float y) const override;
    void OnMouseMove(float x, float y) override { hover = HitTest(x, y); }
    void OnMouseDown(float, float) override {}
    void OnMouseUp(float, float) override {}
    // The hit test passes, the spell is not cooling and, for the key-4
    // spell, a tower stands on the field.
    bool CanPress(float x, float y) const;
    // Seconds of cooldown left (0 when ready or when the battlefield has no slot for the key).
    float Cooldown() const;

    const int key;
    const int index;
    const std::string name;
    const float centreX, centreY;
    bool hover = false;
    float scale = 1.0f;

private:
    const TDSpellSlot* Slot() const;

    const TDMap& mMap;
    render::Image mIcon;
    render::Image mFill;
};
