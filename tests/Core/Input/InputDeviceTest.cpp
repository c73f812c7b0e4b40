/*
 * Drives InputSDL directly with key, text and mouse calls and checks both its polled state and the
 * event strings that RecordingListener records. Key states advance on Update, from pressed to held
 * and from released to up, and modifiers count only keys that are already held. A CoordConverter,
 * when one is given, maps each pointer position before it is reported or stored.
 */
#include "Core/Input/SDL/InputSDL.h"
#include "RecordingListener.h"

#include <gtest/gtest.h>

using namespace input;

namespace {

// Halves positions and shifts x by -100, like a fit with a pointer scale of 0.5.
class HalfConverter : public CoordConverter {
public:
    // (200, 100) becomes (0, 50) and (400, 0) becomes (100, 0).
    Point Convert(const Point& p) const override { return {p.x * 0.5f - 100, p.y * 0.5f}; }
};

using Events = std::vector<std::string>;

} // namespace

TEST(InputDevice, KeyStatesAcrossUpdates)
{
    RecordingListener listener;
    InputSDL device(&listener, nullptr);

    // 'A' goes in and 97 comes out, both in the keydown event and in IsKeyCodeDown.
    device.KeyDown('A');
    EXPECT_EQ(device.GetKeyState('A'), KeyStatePressed);
    device.KeyDown('A'); // auto-repeat
    EXPECT_EQ(device.GetKeyState('A'), KeyStateHeld);
    device.Update();
    EXPECT_EQ(device.GetKeyState('A'), KeyStateHeld);
    EXPECT_TRUE(device.IsKeyCodeDown(97));
    device.KeyUp('A');
    device.Update();
    EXPECT_EQ(device.GetKeyState('A'), KeyStateReleased);
    device.Update();
    EXPECT_EQ(device.GetKeyState('A'), KeyStateUp);
    EXPECT_EQ(listener.events, (Events{"keydown 97", "keyup 97"}));

    // Pressed and released between two updates: 1 then 0, never 3.
    device.KeyDown('B');
    // The press stays visible for one frame so it is not lost; Update then sees the release and
    // goes straight to up.
    device.KeyUp('B');
    EXPECT_EQ(device.GetKeyState('B'), KeyStatePressed);
    device.Update();
    EXPECT_EQ(device.GetKeyState('B'), KeyStateUp);
}

TEST(InputDevice, ModifiersFollowHeldKeys)
{
    InputSDL device(nullptr, nullptr);
    device.KeyDown(VkLeftShift);
    EXPECT_EQ(device.GetModifiers(), 0u); // pressed, not yet held
    // A second key going down moves left shift to held, so it counts now, while right alt, only
    // pressed, waits for Update.
    device.KeyDown(VkRightAlt);
    EXPECT_EQ(device.GetModifiers(), uint32_t(ModLeftShift));
    device.Update();
    EXPECT_EQ(device.GetModifiers(), uint32_t(ModLeftShift | ModRightAlt));
    EXPECT_EQ(device.GetKeyState(VkShift), KeyStateHeld);
    device.KeyUp(VkLeftShift);
    device.Update();
    EXPECT_EQ(device.GetModifiers(), uint32_t(ModRightAlt));
    EXPECT_EQ(device.GetKeyState(VkShift), KeyStateReleased);
    device.ReleaseAllKeys();
    device.Update();
    EXPECT_EQ(device.GetModifiers(), 0u);
}

TEST(InputDevice, ModifierKeysAloneReportNoKeyCode)
{
    RecordingListener listener;
    InputSDL device(&listener, nullptr);
    Events expected;
    // Each of the six modifier keys alone reports code 0 on down and on up.
    for (int key : {VkLeftShift, VkRightShift, VkLeftControl, VkRightControl, VkLeftAlt, VkRightAlt}) {
        device.KeyDown(key);
        device.KeyUp(key);
        expected.insert(expected.end(), {"keydown 0", "keyup 0"});
    }
    EXPECT_EQ(listener.events, expected);
    // Held, a modifier still answers by its own code.
    device.KeyDown(VkLeftShift);
    EXPECT_TRUE(device.IsKeyCodeDown(304));
    EXPECT_FALSE(device.IsKeyCodeDown(303));
}

TEST(InputDevice, CharactersFromTextAndControlKeys)
{
    RecordingListener listener;
    InputSDL device(&listener, nullptr);
    // Return gives keydown 271 and char 13; its repeat gives only the character.
    device.KeyDown(VkReturn);
    device.KeyDown(VkReturn); // repeat: a character, no second key-down
    device.KeyDown(VkBack);
    device.Text("a\xC3\xA9\xF0\x9F\x98\x80"); // a, e-acute, one character outside the BMP
    // Text is decoded from UTF-8 into UTF-16 units, so the last character arrives as the surrogate
    // pair 55357, 56832.
    EXPECT_EQ(listener.events, (Events{"keydown 271", "char 13", "char 13", "keydown 8", "char 8", "char 97",
                                       "char 233", "char 55357", "char 56832"}));
}

TEST(InputDevice, PointerEventsConvertedAndDragTracked)
{
    RecordingListener listener;
    HalfConverter converter;
    InputSDL device(&listener, &converter);
    // A move with the left button down becomes a drag; the move after the double click stays a
    // move. Buttons print as 1 for left and 3 for right.
    device.MouseMove({200, 100});
    device.MouseDown({200, 100}, ButtonLeft);
    device.MouseMove({300, 100});
    device.MouseUp({300, 100}, ButtonLeft);
    device.MouseDoubleClick({300, 100}, ButtonRight);
    device.MouseMove({310, 100}); // after a double click: a move, not a drag
    device.MouseUp({310, 100}, ButtonRight);
    device.MouseWheel({310, 100}, -120);
    device.MouseLeave({400, 0});
    EXPECT_EQ(listener.events, (Events{"move 0,50", "down 0,50 1", "drag 50,50", "up 50,50 1", "double 50,50 3",
                                       "move 55,50", "up 55,50 3", "wheel 55,50 -120", "leave 100,0"}));
    EXPECT_FLOAT_EQ(device.GetPosition().x, 100);
    EXPECT_EQ(device.GetButtonState(ButtonRight), ButtonIsUp);
}
