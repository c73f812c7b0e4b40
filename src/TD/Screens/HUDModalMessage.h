#pragma once
#include "TD/Screens/HUDMenuWindow.h"

#include <functional>

// A message over everything else, from the layout "td/data/mm": a caption, a
// text and one centred button ("ok"). When it goes it puts the battlefield
// back into the screen it was opened from.
class HUDModalMessage : public HUDMenuWindow {
public:
    // `restoreState` is told `returnState` when the message is destroyed
    // (never when `returnState` is -1).
    HUDModalMessage(const HUDServices& services, const std::u16string& caption, const std::u16string& text,
                    int returnState, std::function<void(int)> restoreState);
    ~HUDModalMessage() override;

    static constexpr const char16_t* kLayout = u"td/data/mm";

protected:
    // Leaves both buttons as the layout placed them (the dialog form).
    struct TwoButtons {};
    HUDModalMessage(const HUDServices& services, const std::u16string& caption, const std::u16string& text,
                    TwoButtons);

private:
    void Build(const std::u16string& caption, const std::u16string& text);

    int mReturnState = -1;
    std::function<void(int)> mRestoreState;
};
