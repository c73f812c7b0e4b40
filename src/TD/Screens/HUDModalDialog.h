#pragma once
#include "TD/Screens/HUDModalMessage.h"

// A modal question with two buttons: the first cancels, the second confirms.
// Both close the dialog unless a subclass decides otherwise.
class HUDModalDialog : public HUDModalMessage {
public:
    HUDModalDialog(const HUDServices& services, const std::u16string& caption, const std::u16string& text);

    void OnMouseUp(float x, float y) override;
    virtual void OnConfirm() { alive = false; }
    virtual void OnCancel() { alive = false; }
};
