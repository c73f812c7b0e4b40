/*
 * Drives a widget::FrameManager with synthetic mouse events and checks where they land. Board
 * stands in for a frame and counts the presses and activations it receives. Skin records every
 * visual state a button is told to show. TestButton wires a Button with a click counter into a
 * parent widget. Each test builds its frames on the stack, registers them with AddFrame or
 * ShowModal, and feeds OnMouseMove, OnMouseDown and OnMouseUp in order before inspecting capture,
 * active frame, states and counters.
 */
#include "Core/Layer/RectHitLayer.h"
#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/ButtonMediator.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A board over a rectangle that counts the presses reaching it.
class Board : public widget::BaseBoard {
public:
    // Setting the rect here gives the board its hit area, so a press inside it that no child takes
    // reaches OnWidgetMouseDown, as the dialog and root counts below expect.
    Board(float x, float y, float w, float h) { SetRect(x, y, w, h); }
    KVResultEnum OnWidgetMouseDown(widget::Widget*, const layer::Point3&, int) override
    {
        ++presses;
        return KV_OK;
    }
    void OnActivate() override { ++activations; }
    int presses = 0;
    int activations = 0;
};

// Remembers the visual states a skin would show.
class Skin : public widget::ButtonMediator {
public:
    // Every state is kept in call order, so a test can compare the whole sequence that one press,
    // leave, return and release produced.
    void ApplyState(int state) override { states.push_back(state); }
    std::vector<int> states;
};

// A button over (x, y, w, h) in its board.
struct TestButton {
    // skin is declared before button and members are built in declaration order, so the Skin
    // exists before the button receives the pointer. The delegate captures this and the parent
    // holds the button by address, so a TestButton must stay where it was built.
    TestButton(widget::Widget& parent, float x, float y, float w, float h)
        : skin(new Skin()), button(new layer::RectHitLayer(x, y, w, h), true, skin, true)
    {
        button.SetClickDelegate(std::make_shared<widget::Button::ClickDelegate>([this](widget::Button*) {
            ++clicks;
            // With no onClick set, a click only counts and reports KV_OK; otherwise the test's
            // callback decides the result and can request changes from inside the click.
            return onClick ? onClick() : KV_OK;
        }));
        parent.AddChild(&button);
    }
    Skin* skin;
    widget::Button button;
    int clicks = 0;
    std::function<KVResultEnum()> onClick;
};

input::Point At(float x, float y) { return {x, y}; }

} // namespace

TEST(FrameManagerTest, CaptureClicksOnlyOnReleaseOverThePressedButton)
{
    widget::FrameManager manager;
    Board board(0, 0, 1000, 1000);
    TestButton b(board, 100, 100, 50, 20);
    manager.AddFrame(&board);

    // Press, move off, release: no click, back to normal.
    ASSERT_EQ(manager.OnMouseMove(At(110, 110)), KV_OK);
    // The move just before this puts the button in state 1; the press then captures it and shows
    // state 2.
    ASSERT_EQ(manager.OnMouseDown(At(110, 110), 1), KV_OK);
    EXPECT_EQ(manager.GetCapture().widget, &b.button);
    EXPECT_EQ(b.button.GetVisualState(), 2);
    ASSERT_EQ(manager.OnMouseMove(At(300, 300)), KV_OK);
    // While captured, leaving the button drops it to state 0 without releasing the capture; the
    // capture ends only at the mouse up.
    EXPECT_EQ(b.button.GetVisualState(), 0);
    ASSERT_EQ(manager.OnMouseUp(At(300, 300), 1), KV_OK);
    EXPECT_EQ(b.clicks, 0);
    EXPECT_EQ(b.button.GetVisualState(), 0);
    EXPECT_EQ(manager.GetCapture().widget, nullptr);
    EXPECT_FALSE(b.button.IsPressed());
    // The press went to the button, not to the board under it.
    EXPECT_EQ(board.presses, 0);

    // Press, leave, come back, release: pressed again on return, and a click.
    b.skin->states.clear();
    ASSERT_EQ(manager.OnMouseMove(At(110, 110)), KV_OK);
    ASSERT_EQ(manager.OnMouseDown(At(110, 110), 1), KV_OK);
    ASSERT_EQ(manager.OnMouseMove(At(300, 300)), KV_OK);
    ASSERT_EQ(manager.OnMouseMove(At(120, 105)), KV_OK);
    EXPECT_EQ(b.button.GetVisualState(), 2);
    ASSERT_EQ(manager.OnMouseUp(At(120, 105), 1), KV_OK);
    EXPECT_EQ(b.clicks, 1);
    // Traced: 1 from the move onto the button, 2 from the press, 0 on leaving, 2 on returning
    // while still captured, and 1 after releasing over the button.
    EXPECT_EQ(b.skin->states, (std::vector<int>{1, 2, 0, 2, 1}));

    // A disabled button neither captures nor clicks.
    b.button.SetDisabled(true);
    // While disabled the button does not capture the press, so the release finds nothing to click
    // and the state stays 0.
    ASSERT_EQ(manager.OnMouseDown(At(110, 110), 1), KV_OK);
    ASSERT_EQ(manager.OnMouseUp(At(110, 110), 1), KV_OK);
    EXPECT_EQ(b.clicks, 1);
    EXPECT_EQ(b.button.GetVisualState(), 0);
}

TEST(FrameManagerTest, ModalDialogKeepsTheMouseAndStaysActive)
{
    widget::FrameManager manager;
    Board root(0, 0, 1000, 1000), dialog(300, 300, 200, 100), overlay(0, 0, 50, 50);
    manager.AddFrame(&root);
    // Showing the dialog modally also makes it the active frame.
    manager.ShowModal(&dialog);
    EXPECT_EQ(manager.GetActiveFrame(), &dialog);

    // Outside the dialog: nothing below hears it, the dialog stays active.
    ASSERT_EQ(manager.OnMouseDown(At(10, 10), 1), KV_OK);
    // (10, 10) lies inside root but outside the dialog; the expectations below require the modal
    // dialog to absorb both the press and the release.
    ASSERT_EQ(manager.OnMouseUp(At(10, 10), 1), KV_OK);
    EXPECT_EQ(root.presses, 0);
    EXPECT_EQ(manager.GetActiveFrame(), &dialog);
    EXPECT_TRUE(dialog.IsActive());
    ASSERT_EQ(manager.OnMouseDown(At(310, 310), 1), KV_OK);
    EXPECT_EQ(dialog.presses, 1);

    // A topmost frame added while the dialog is open goes below it.
    manager.AddFrame(&overlay, true, false);
    // The second argument true registers the overlay as topmost, yet the modal dialog keeps the
    // last slot, so the overlay goes in at index 1 between root and dialog.
    ASSERT_EQ(manager.GetFrames().size(), 3u);
    EXPECT_EQ(manager.GetFrames()[1].frame, &overlay);
    EXPECT_EQ(manager.GetFrames()[1].mode, widget::FrameManager::ModeTopmost);
    EXPECT_EQ(manager.GetFrames()[2].frame, &dialog);

    // Once the dialog is gone a press nobody takes deactivates the active frame.
    manager.RemoveFrame(&dialog);
    manager.ActivateFrame(&overlay);
    // (2000, 2000) lies outside every remaining frame, so nothing takes the press and the manager
    // clears its active frame.
    ASSERT_EQ(manager.OnMouseDown(At(2000, 2000), 1), KV_OK);
    EXPECT_EQ(manager.GetActiveFrame(), nullptr);
    EXPECT_FALSE(overlay.IsActive());
}

TEST(FrameManagerTest, ChangesAskedForDuringAClickWaitForTheNextUpdate)
{
    widget::FrameManager manager;
    Board board(0, 0, 1000, 1000);
    TestButton b(board, 0, 0, 100, 100);
    manager.AddFrame(&board);
    auto* popup = new Board(0, 0, 10, 10);
    auto* doomed = new widget::Widget(new layer::RectHitLayer(500, 500, 10, 10), true);
    board.AddChild(doomed);
    bool doomedAliveDuringClick = false;
    b.onClick = [&] {
        // These three requests are made while the manager is still dispatching the release; the
        // assertions after the click expect none of them to apply before Update.
        manager.AddFrame(popup, false, true, true);
        manager.RemoveFrame(&board, false, true);
        doomed->DeleteLater();
        // Two children, the button and doomed, show that DeleteLater left the widget in place
        // during the click.
        doomedAliveDuringClick = board.GetChildren().size() == 2;
        return KV_OK;
    };
    ASSERT_EQ(manager.OnMouseDown(At(50, 50), 1), KV_OK);
    ASSERT_EQ(manager.OnMouseUp(At(50, 50), 1), KV_OK);
    ASSERT_EQ(b.clicks, 1);
    EXPECT_TRUE(doomedAliveDuringClick);
    EXPECT_FALSE(manager.HasFrame(popup));
    EXPECT_TRUE(manager.HasFrame(&board));
    // The test expects a queued count of 1 after the three requests.
    EXPECT_EQ(manager.GetQueuedCount(), 1u);

    // Update applies the queued work: popup becomes a frame and the active one, board leaves the
    // manager, and doomed leaves board.
    ASSERT_EQ(manager.Update(0.016f), KV_OK);
    EXPECT_TRUE(manager.HasFrame(popup));
    EXPECT_FALSE(manager.HasFrame(&board));
    EXPECT_EQ(manager.GetActiveFrame(), popup);
    EXPECT_EQ(board.GetChildren().size(), 1u); // the deleted widget left its parent
    EXPECT_EQ(manager.GetQueuedCount(), 0u);
    // popup was created with new; it is removed from the manager again before the manager goes out
    // of scope.
    manager.RemoveFrame(popup, true);
}

TEST(SliderTest, ZeroLengthTravelNeverDividesByZero)
{
    struct Case {
        int minimum, maximum;
        float range, value;
        float fraction;
        int intValue;
    } cases[] = {
        {0, 10, 1.0f, 0.5f, 0.5f, 5},
        {0, 10, 0.0f, 0.5f, 0.0f, 0}, // range 0
        {5, 5, 1.0f, 0.5f, 0.5f, 5},  // maximum == minimum
        {5, 5, 0.0f, 0.0f, 0.0f, 5},
    };
    // Each row gives limits, a requested value, and the fraction and integer value the slider must
    // report. Rows two to four cover a zero range, equal limits, and both at once.
    for (const Case& c : cases) {
        widget::Slider slider(new layer::RectHitLayer(0, 0, 10, 10), true);
        slider.SetLimits(c.minimum, c.maximum, c.range);
        ASSERT_EQ(slider.SetValue(c.value), KV_OK);
        EXPECT_FLOAT_EQ(slider.GetFraction(), c.fraction) << c.minimum << ".." << c.maximum << " range " << c.range;
        EXPECT_EQ(slider.GetIntValue(), c.intValue);
        // Setting the integer value to the maximum runs the reverse conversion, which must give a
        // finite float even when maximum equals minimum or range is 0.
        ASSERT_EQ(slider.SetIntValue(c.maximum), KV_OK);
        EXPECT_TRUE(std::isfinite(slider.GetValue()));
    }
    // These two expectations fix FractionAt at 0 when its second argument is 0, and at 1 when the
    // first exceeds the second.
    EXPECT_EQ(widget::Slider::FractionAt(5, 0), 0.0f);
    EXPECT_EQ(widget::Slider::FractionAt(15, 10), 1.0f);

    // A listener that refuses keeps the old value.
    widget::Slider slider(new layer::RectHitLayer(0, 0, 10, 10), true);
    // The delegate answers KV_FAIL for any value above 0.5. SetValue hands that refusal back and
    // leaves the stored value at 0.25.
    slider.SetFloatDelegate(std::make_shared<widget::Slider::FloatDelegate>(
        [](widget::Slider*, float v) { return v > 0.5f ? KV_FAIL : KV_OK; }));
    EXPECT_EQ(slider.SetValue(0.25f), KV_OK);
    EXPECT_NE(slider.SetValue(0.75f), KV_OK);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.25f);
}
