#pragma once
#include "Core/Widget/Widget.h"

#include <functional>
#include <memory>

namespace widget {

class ButtonListener;
class ButtonMediator;

// A widget that clicks: it takes the mouse capture on a press, and a release
// over it clicks. Its mediator (a plain one unless a skin gives its own)
// keeps the visual state and is the listener of the button and its layer.
class Button : public Widget {
public:
    using ClickDelegate = std::function<KVResultEnum(Button*)>;

    // The layer (owned with `ownsLayer`) receives the button's mouse events.
    Button(layer::Layer* layer, bool ownsLayer, ButtonMediator* mediator = nullptr, bool ownsMediator = true);
    ~Button() override;

    void SetMediator(ButtonMediator* mediator, bool owns);
    ButtonMediator* GetMediator() const { return mMediator; }
    void SetClickListener(ButtonListener* listener) { mClickListener = listener; }
    void SetClickDelegate(std::shared_ptr<ClickDelegate> click) { mClickDelegate = std::move(click); }
    int GetVisualState() const { return mVisualState; }
    void SetVisualState(int state) { mVisualState = state; }

    // The delegate, then the listener; the first failure is returned.
    KVResultEnum Click();

private:
    ButtonMediator* mMediator = nullptr;
    bool mOwnsMediator = false;
    ButtonListener* mClickListener = nullptr;
    std::shared_ptr<ClickDelegate> mClickDelegate;
    int mVisualState = 0;
};

} // namespace widget
