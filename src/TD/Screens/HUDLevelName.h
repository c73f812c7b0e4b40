#pragma once
#include "TD/Screens/HUDWindow.h"

// The banner at a level's start: the episode's title and the level's number
// over the middle of the field, fading in for half a second, staying two
// seconds and fading out for half a second; then the window closes.
class HUDLevelName : public HUDWindow {
public:
    // `mode` 3 is hardcore, whose episodes have titles of their own.
    HUDLevelName(const HUDServices& services, int mode, int episode, int level);

    void Update(float dt) override;
    KVResultEnum Draw(render::Graphics& graphics) override;

    // 1 - 2 x timer while fading in, 1 while held, 2 x timer while fading out.
    float Opacity() const;

    std::u16string episodeTitle;
    std::u16string levelLine;
    int phase = 0;        // 0 fade-in, 1 hold, 2 fade-out
    float timer = 0.5f;   // seconds left in the phase

private:
    resource::ResourceHandle<render::BMFont> mTitleFont;
    resource::ResourceHandle<render::BMFont> mLineFont;
};
