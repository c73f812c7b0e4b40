#pragma once
#include "Core/Widget/BaseBoard.h"

#include <string>

namespace widget {

class DialogEffects;

// A board that opens and closes with the effects configured for its name
// (none: it appears and goes at once). Show puts it on the frame manager and
// plays the show effect; Close plays the hide effect and, when that ends,
// takes the dialog off the manager.
class Dialog : public BaseBoard {
public:
    explicit Dialog(std::u16string name) : mDialogName(std::move(name)) {}
    ~Dialog() override;

    const std::u16string& GetDialogName() const { return mDialogName; }

    // As a modal frame (or a normal one) on `manager`, active; `deferred`
    // (when opened from inside event handling) joins at the manager's next update.
    void Show(FrameManager& manager, bool modal = true, bool deferred = false);
    // With `deleteWhenHidden` the dialog is deleted once it has left the manager.
    void Close(bool deleteWhenHidden = true);
    bool IsClosing() const { return mClosing; }
    DialogEffects* GetEffects() const { return mEffects; }

    // After the show effect (at once without one).
    virtual void OnShown() {}
    // After the hide effect (at once without one): leaves the manager at its next update.
    virtual void OnHidden();

private:
    friend class DialogEffects;

    std::u16string mDialogName;
    DialogEffects* mEffects = nullptr;
    bool mClosing = false;
    bool mDeleteWhenHidden = false;
};

} // namespace widget
