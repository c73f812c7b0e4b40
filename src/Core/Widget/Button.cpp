/*
 * Builds a button around a layer, passes its input to a mediator (a plain one when none is given),
 * and runs a click through a shared delegate and then a listener.
 */
#include "Core/Widget/Button.h"

#include "Core/Layer/Layer.h"
#include "Core/Widget/ButtonListener.h"
#include "Core/Widget/ButtonMediator.h"

namespace widget {

Button::Button(layer::Layer* layer, bool ownsLayer, ButtonMediator* mediator, bool ownsMediator)
    : Widget(layer, ownsLayer)
{
    SetTakesCapture(true);
    if (mediator)
        SetMediator(mediator, ownsMediator);
    else
        SetMediator(new ButtonMediator(), true);
}

Button::~Button()
{
    SetListener(nullptr);
    // AttachTo made the mediator the layer's listener; that link is cleared only if the mediator
    // still holds it, and before an owned mediator is deleted.
    if (GetLayer() && GetLayer()->GetListener() == mMediator) GetLayer()->SetListener(nullptr);
    if (mOwnsMediator) delete mMediator;
}

void Button::SetMediator(ButtonMediator* mediator, bool owns)
{
    // Setting the same mediator again only changes ownership; without this check an owned mediator
    // would be deleted and then attached again.
    if (mMediator == mediator) {
        mOwnsMediator = owns;
        return;
    }
    if (mOwnsMediator) delete mMediator;
    mMediator = mediator;
    mOwnsMediator = owns;
    SetListener(mediator);
    if (mediator) mediator->AttachTo(this);
}

KVResultEnum Button::Click()
{
    if (mClickDelegate && *mClickDelegate) KV_RETURN_IF_FAILED((*mClickDelegate)(this));
    if (mClickListener) KV_RETURN_IF_FAILED(mClickListener->OnClick(this));
    return KV_OK;
}

} // namespace widget
