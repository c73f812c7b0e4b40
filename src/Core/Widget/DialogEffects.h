#pragma once
#include "Core/App/Task.h"

namespace widget {

class Dialog;
class DialogEffectsData;

// Plays a dialog's show and hide effects as a task of the frame manager; it
// ends after the hide effect. A dialog that goes first leaves it with nothing to do.
class DialogEffects : public base::Task {
public:
    DialogEffects() : base::Task(true, false, true, false) {}
    ~DialogEffects() override;

    // 1 when the effect cannot play on this dialog.
    virtual KVResultEnum Attach(Dialog* dialog, DialogEffectsData* data);
    virtual void PlayShow() = 0;
    virtual void PlayHide() = 0;
    virtual KVResultEnum Update(float dt) = 0;

    KVResultEnum OnUpdate(float dt) override { return Update(dt); }
    Dialog* GetDialog() const { return mDialog; }
    // The dialog is going away.
    void DetachDialog();

protected:
    void NotifyShown();
    void NotifyHidden();

    Dialog* mDialog = nullptr;
};

} // namespace widget
