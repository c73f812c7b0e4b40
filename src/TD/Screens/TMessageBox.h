#pragma once
#include "Core/Widget/ButtonListener.h"
#include "TD/Screens/GalloxDialog.h"

#include <functional>
#include <string>

// A localized message over everything, from the layout "td/data/mm". Without
// a command it has one button ("OK") that only closes it; with a command it
// asks: "OK" closes it and hands the command to `confirm`, "Cancel" just
// closes it.
class TMessageBox : public GalloxDialog, public widget::ButtonListener {
public:
    static constexpr const char16_t* kLayout = u"td/data/mm";
    static constexpr float kButtonY = 535.0f, kSingleX = 516.0f, kConfirmX = 390.0f, kCancelX = 642.0f;

    TMessageBox(const HUDServices& services, std::u16string messageKey, std::u16string command,
                std::function<void(const std::u16string& command)> confirm);

    KVResultEnum Build() override;
    KVResultEnum OnClick(widget::Button* button) override;

    const std::u16string& MessageKey() const { return mMessageKey; }
    const std::u16string& Command() const { return mCommand; }
    GalloxButton* ConfirmButton() const { return mConfirm; }
    GalloxButton* CancelButton() const { return mCancel; }

private:
    std::u16string mMessageKey;
    std::u16string mCommand;
    std::function<void(const std::u16string&)> mOnConfirm;
    GalloxButton* mConfirm = nullptr;
    GalloxButton* mCancel = nullptr;
};
