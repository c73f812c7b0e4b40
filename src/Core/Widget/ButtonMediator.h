#pragma once
#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"

namespace widget {

class Button;

// Turns hover, press, release and the disabled state of a button into its
// visual state (0 normal, 1 hover, 2 pressed) and the click. Skins override
// ApplyState to show the state.
class ButtonMediator : public WidgetListener, public WidgetHitTestListener {
public:
    enum State : int { StateNormal = 0, StateHover = 1, StatePressed = 2 };

    virtual void AttachTo(Button* button);
    virtual void ApplyState(int state) {}
    Button* GetButton() const { return mButton; }

    void OnHover(Widget* widget, bool hovered) override;
    void OnDisabled(Widget* widget, bool disabled) override;
    KVResultEnum OnWidgetMouseDown(Widget* widget, const layer::Point3& point, int button) override;
    KVResultEnum OnWidgetMouseUp(Widget* widget, const layer::Point3& point, int button) override;

protected:
    // Applies and stores the state when it differs from the button's current one.
    void ChangeState(int state);

    Button* mButton = nullptr;
};

} // namespace widget
