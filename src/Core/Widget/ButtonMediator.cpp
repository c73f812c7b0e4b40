/*
 * Turns the button's hover, disabled, press and release events into a visual state, and a release
 * over the button into its click; it listens to the button and to the button's layer.
 */
#include "Core/Widget/ButtonMediator.h"

#include "Core/Layer/Layer.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/FrameManager.h"

namespace widget {

void ButtonMediator::AttachTo(Button* button)
{
    mButton = button;
    SetHitWidget(button);
    if (button && button->GetLayer()) button->GetLayer()->SetListener(this);
}

void ButtonMediator::ChangeState(int state)
{
    // Does nothing before AttachTo, and ApplyState runs only on a real change: hovering a button
    // already in state 1 calls nothing.
    if (!mButton || mButton->GetVisualState() == state) return;
    ApplyState(state);
    mButton->SetVisualState(state);
}

void ButtonMediator::OnHover(Widget*, bool hovered)
{
    if (!mButton) return;
    // Hovered and pressed gives 2, hovered alone gives 1, and not hovered or disabled gives 0.
    ChangeState(hovered && !mButton->IsDisabled() ? (mButton->IsPressed() ? StatePressed : StateHover)
                                                  : StateNormal);
}

void ButtonMediator::OnDisabled(Widget*, bool disabled)
{
    if (!mButton) return;
    ChangeState(!disabled && mButton->IsHovered() ? StateHover : StateNormal);
}

KVResultEnum ButtonMediator::OnWidgetMouseDown(Widget*, const layer::Point3&, int)
{
    ChangeState(StatePressed);
    return KV_OK;
}

// The base handler runs first; a release away from the button returns it to normal without a
// click.
KVResultEnum ButtonMediator::OnWidgetMouseUp(Widget* widget, const layer::Point3& point, int button)
{
    KV_RETURN_IF_FAILED(WidgetListener::OnWidgetMouseUp(widget, point, button));
    if (!mButton) return KV_OK;
    if (!mButton->IsHovered()) {
        ChangeState(StateNormal);
        return KV_OK;
    }
    ChangeState(StateHover);
    return mButton->Click();
}

} // namespace widget
