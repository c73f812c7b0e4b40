/*
 * Builds a message dialog from a layout and handles its button clicks. Build places one OK button
 * when the command is empty, and Cancel and OK side by side otherwise. OnClick closes the dialog
 * in every case and passes the command to the stored callback only for OK in the two-button form.
 */
#include "TD/Screens/TMessageBox.h"

#include "Core/Base/Log.h"
#include "TD/Screens/GalloxButton.h"

namespace {
// The lettering stays inside the plate's inner frame.
constexpr float kLabelWidth = 190.0f, kLabelHeight = 52.0f;
} // namespace

TMessageBox::TMessageBox(const HUDServices& services, std::u16string messageKey, std::u16string command,
                         std::function<void(const std::u16string& command)> confirm)
    : GalloxDialog(u"MessageBox", services), mMessageKey(std::move(messageKey)), mCommand(std::move(command)),
      mOnConfirm(std::move(confirm))
{
}

KVResultEnum TMessageBox::Build()
{
    KV_RETURN_IF_FAILED(OpenLayout(kLayout));
    KV_RETURN_IF_FAILED(CreateImage(u"back", gui::GameControlHelper::HitNone, nullptr, nullptr));
    if (!AddText(u"text/message", Services().Localize(mMessageKey), kHUDFontMain)) return KV_FAIL;
    // Every button uses the same layout pictures and label rectangle, and this box listens to its
    // clicks; only the x position and the localized label differ.
    auto makeButton = [this](float x, const char16_t* labelKey) -> GalloxButton* {
        GalloxButton* button = AddButton(u"button/b1_normal", u"button/b1_over", u"button/b1_ok/label");
        if (!button) return nullptr;
        button->MoveTo(x, kButtonY);
        button->AddLabel(Services().Localize(labelKey), HUDFont(kHUDFontLarge), 0, 1, kLabelWidth, kLabelHeight);
        button->SetClickListener(this);
        return button;
    };
    // The empty command alone chooses the single-button form.
    if (mCommand.empty()) {
        mConfirm = makeButton(kSingleX, u"b1_ok");
        if (!mConfirm) return KV_FAIL;
    } else {
        mCancel = makeButton(kCancelX, u"b1_cancel");
        mConfirm = makeButton(kConfirmX, u"b1_ok");
        if (!mCancel || !mConfirm) return KV_FAIL;
    }
    KV_LOG(u"Message box: %s\n") << mMessageKey;
    return KV_OK;
}

KVResultEnum TMessageBox::OnClick(widget::Button* button)
{
    // A disabled box ignores clicks completely, without playing the click sound.
    if (IsDisabled()) return KV_OK;
    Services().PlaySound("simple");
    // Closing may delete the box at once (outside a frame manager): what the
    // confirmation needs is taken first.
    const bool confirmed = button == static_cast<widget::Button*>(mConfirm) && !mCommand.empty();
    const std::u16string command = mCommand;
    const std::function<void(const std::u16string&)> onConfirm = mOnConfirm;
    CloseDialog();
    if (confirmed && onConfirm) onConfirm(command);
    return KV_OK;
}
