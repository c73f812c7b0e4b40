/*
 * Builds both modal forms from the "td/data/mm" layout with the input box hidden. The one-button
 * message disables the first button and shifts the second by kCentreShift. The dialog form keeps
 * both buttons and routes releases to OnCancel or OnConfirm. The message restores the
 * battlefield's state through its callback when it is destroyed.
 */
#include "TD/Screens/HUDModalMessage.h"

#include "TD/Screens/HUDModalDialog.h"

namespace {
// The message keeps one button: the second slides into the centre.
constexpr float kCentreShift = 120.0f;
}

HUDModalMessage::HUDModalMessage(const HUDServices& services, const std::u16string& caption,
                                 const std::u16string& text, int returnState, std::function<void(int)> restoreState)
    : HUDMenuWindow(services), mReturnState(returnState), mRestoreState(std::move(restoreState))
{
    Build(caption, text);
    auto& buttons = MenuButtons();
    // The first button is disabled rather than removed, so button 1 stays the live one.
    if (!buttons.empty()) buttons[0]->enabled = false;
    if (buttons.size() > 1) buttons[1]->offsetX += kCentreShift;
}

HUDModalMessage::HUDModalMessage(const HUDServices& services, const std::u16string& caption,
                                 const std::u16string& text, TwoButtons)
    : HUDMenuWindow(services)
{
    Build(caption, text);
}

HUDModalMessage::~HUDModalMessage()
{
    // Runs in the destructor, so the state comes back however the message is closed.
    if (mReturnState != -1 && mRestoreState) mRestoreState(mReturnState);
}

void HUDModalMessage::Build(const std::u16string& caption, const std::u16string& text)
{
    drawLayer = 1;
    LoadMenuLayout(kLayout);
    SetImageVisible("input", false);
    SetText("caption", caption);
    SetText("message", text);
}

HUDModalDialog::HUDModalDialog(const HUDServices& services, const std::u16string& caption,
                               const std::u16string& text)
    : HUDModalMessage(services, caption, text, TwoButtons{})
{
}

void HUDModalDialog::OnMouseUp(float x, float y)
{
    const int index = MenuButtonAt(x, y);
    HUDMenuWindow::OnMouseUp(x, y);
    // Button 0 cancels and button 1 confirms, in layout folder order; a release on neither does
    // nothing beyond the buttons' own handling.
    if (index == 0) OnCancel();
    else if (index == 1) OnConfirm();
}
