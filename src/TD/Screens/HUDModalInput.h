#pragma once
#include "TD/Screens/HUDMenuWindow.h"

#include <functional>
#include <string>
#include <vector>

// The name entry over the profile list or the main menu (layout
// "td/data/mm"): a caption, the input box with the typed name and a fixed
// cursor, "cancel" and "ok". A name holds at most 16 letters and digits
// (Latin or Cyrillic, as far as the name font has them); "ok" is enabled only
// for a name that is not empty and no profile in the file has.
class HUDModalInput : public HUDMenuWindow {
public:
    static constexpr const char16_t* kLayout = u"td/data/mm";
    static constexpr const char16_t* kGlyphFont = u"td/data/fonts/main_32_2";
    static constexpr size_t kMaxLength = 16;

    // `taken`: every name of the profile file, the placeholder's included.
    HUDModalInput(const HUDServices& services, std::u16string initial, std::vector<std::u16string> taken);

    void OnChar(char16_t character) override;
    // Backspace removes the last character (nothing when the name is empty).
    void OnKeyDown(int key) override;
    KVResultEnum Draw(render::Graphics& graphics) override;

    const std::u16string& Text() const { return mText; }
    bool CanConfirm() const;
    // Whether the name font can show a character. Without the font loaded
    // (no game around the window) every character passes this test.
    std::function<bool(char16_t)> hasGlyph;

    static constexpr int kBackspace = 8;

private:
    void UpdateConfirm();

    std::u16string mText;
    std::vector<std::u16string> mTaken;
    resource::ResourceHandle<render::BMFont> mTextFont;
};
