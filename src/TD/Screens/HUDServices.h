#pragma once
#include "Core/Render/BMFont.h"
#include "Core/Resource/ResourceHandle.h"

#include <functional>
#include <string>

namespace render {
class Render;
}

// What screens need from the game: pictures come through the renderer (none:
// layouts still give their rectangles, nothing is drawn), sounds and music
// are played by name from the sound table, shown texts are looked up by key,
// and the menu may end the game.
struct HUDServices {
    render::Render* render = nullptr;
    std::function<void(const std::string& name)> playSound;
    std::function<std::u16string(const std::u16string& key)> localize;
    // Plays one music track, repeating.
    std::function<void(const std::u16string& track)> playMusic;
    // Asks the application to end.
    std::function<void()> quit;
    // Shows one frame with only the loading picture, at once (a level then
    // loads without drawing).
    std::function<void()> showLoading;

    void PlaySound(const std::string& name) const
    {
        if (playSound) playSound(name);
    }
    void PlayMusic(const std::u16string& track) const
    {
        if (playMusic) playMusic(track);
    }
    void Quit() const
    {
        if (quit) quit();
    }
    void ShowLoading() const
    {
        if (showLoading) showLoading();
    }
    std::u16string Localize(const std::u16string& key) const { return localize ? localize(key) : key; }
};

// The game's bitmap fonts by path. The root board loads them once at start;
// a font that is not loaded (a missing file, or no game around it) is empty,
// and text drawn with it is skipped.
resource::ResourceHandle<render::BMFont> HUDFont(const std::u16string& path);

inline constexpr const char16_t* kHUDFontSmall = u"td/data/fonts/main_32_1";
inline constexpr const char16_t* kHUDFontMain = u"td/data/fonts/main_42_3";
inline constexpr const char16_t* kHUDFontLarge = u"td/data/fonts/main_80";
