#include "TD/Tutorial/TutorialButton.h"

#include <algorithm>

bool TutorialButton::Hit(float px, float py) const
{
    // The normal picture: the over one may be larger, and the hover must not flicker.
    const TDFrameEntry& picture = normal;
    const float left = picture.x + x, top = picture.y + y;
    return visible && px > left && px < left + picture.width && py > top && py < top + picture.height;
}

void TutorialButton::Update(float dt)
{
    scale = hover ? std::min(1.1f, scale + dt) : std::max(1.0f, scale - dt * 0.5f);
}
