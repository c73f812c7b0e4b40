#pragma once
#include "Core/Render/Image.h"
#include "TD/Screens/HUDWindow.h"

#include <functional>
#include <string>
#include <vector>

// The names of "logo/logo.ini" in file order: every line "<field>;<a>,<b>,..."
// adds its comma-separated names (spaces removed, text after a second ";"
// ignored); a line without ";" adds nothing.
std::vector<std::string> ParseLogoList(const std::string& text);

// The logos shown at start, one after the other: each fades in from black
// over 0.5 s, stays 1.5 s and fades out over 0.5 s. A click skips the
// current logo; after the last one the window closes and `onClosed` runs.
class TDSplashScreens : public HUDWindow {
public:
    static constexpr const char16_t* kList = u"logo/logo.ini";

    // Reads the list and loads the logos; a missing list or an unreadable
    // logo is logged (the logo then shows nothing).
    TDSplashScreens(const HUDServices& services, std::function<void()> onClosed);
    // The same over names already read (tests).
    TDSplashScreens(const HUDServices& services, const std::vector<std::string>& names,
                    std::function<void()> onClosed);

    void Update(float dt) override;
    KVResultEnum Draw(render::Graphics& graphics) override;
    void OnClose() override;
    // Any click skips the current logo: "done" when it was the last one.
    std::string ButtonAt(float x, float y) override;

    struct Logo {
        render::Image image;
        int phase = 0;   // 0 fading in, 1 shown, 2 fading out, 3 finished
        float timer = 0.0f;
    };
    const std::vector<Logo>& Logos() const { return mLogos; }
    size_t Current() const { return mCurrent; }

private:
    std::vector<Logo> mLogos;
    size_t mCurrent = 0;
    std::function<void()> mOnClosed;
};
