#pragma once
#include "TD/View/TDFrameEntry.h"

#include <string>

// The tutorial's skip button: a normal and an over picture, its label
// centred on the over picture's rectangle. It grows while the pointer is
// over it. Positions are design-area units.
class TutorialButton {
public:
    // Hit strictly inside the picture's rectangle, moved by the
    // button's own position, while the button is visible.
    bool Hit(float px, float py) const;
    // Every pointer move decides the hover.
    void OnMouseMove(float px, float py) { hover = Hit(px, py); }
    // Grows by dt up to 1.1 while hovered, shrinks by dt x 0.5 down to 1.0.
    void Update(float dt);
    const TDFrameEntry& Picture() const { return hover ? over : normal; }

    TDFrameEntry normal, over;
    std::u16string label;
    float x = 0.0f, y = 0.0f;   // the button's own offset
    bool visible = false;
    bool hover = false;
    float scale = 1.0f;
};
