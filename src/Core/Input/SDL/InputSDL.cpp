/*
 * Turns window-system mouse, key and text callbacks into InputListener calls. Positions go through
 * the CoordConverter, and key and button states are tracked. KeyDown and KeyUp write a raw array
 * of 0x80 or 0 values. Update derives each key's transition state and the modifier bits from that
 * array. KeyDown calls Update itself, but KeyUp does not, so releases show only at the next
 * Update. Listener and converter may be null.
 */
#include "Core/Input/SDL/InputSDL.h"

#include "Core/Base/StringConvert.h"

namespace input {

namespace {

// The generic modifier keys go down with either of their left/right keys.
void SetGenericModifiers(std::array<uint8_t, VirtualKeyCount>& state)
{
    // The high bit of either side sets the generic key: right shift at 0x80 puts VkShift at 0x80.
    state[VkShift] = (state[VkLeftShift] | state[VkRightShift]) & 0x80;
    state[VkControl] = (state[VkLeftControl] | state[VkRightControl]) & 0x80;
    state[VkAlt] = (state[VkLeftAlt] | state[VkRightAlt]) & 0x80;
}

// The window system names a modifier key by its generic key (Shift, Control,
// Alt), and no engine key code stands for those: a modifier alone reports
// code 0. Its left and right keys are still tracked, for the held-key queries
// and the modifier bits.
int ReportedKey(int virtualKey)
{
    switch (virtualKey) {
    case VkLeftShift:
    case VkRightShift: return VkShift;
    case VkLeftControl:
    case VkRightControl: return VkControl;
    case VkLeftAlt:
    case VkRightAlt: return VkAlt;
    default: return virtualKey;
    }
}

} // namespace

InputSDL::InputSDL(InputListener* listener, CoordConverter* converter) : mListener(listener), mConverter(converter)
{
}

KVResultEnum InputSDL::Update()
{
    // Across successive Updates a held key goes Pressed, then Held; after release it goes
    // Released, then Up. A key released while still Pressed goes straight to Up.
    for (int key = 0; key < VirtualKeyCount; ++key) {
        int& state = mKeys[key];
        if (mKeyboardState[key] & 0x80)
            state = (state == KeyStatePressed || state == KeyStateHeld) ? KeyStateHeld : KeyStatePressed;
        else
            state = state == KeyStateHeld ? KeyStateReleased : KeyStateUp;
    }
    static const struct {
        int key;
        uint32_t bit;
    } kModifiers[] = {{VkLeftShift, ModLeftShift},     {VkRightShift, ModRightShift}, {VkLeftControl, ModLeftControl},
                      {VkRightControl, ModRightControl}, {VkLeftAlt, ModLeftAlt},       {VkRightAlt, ModRightAlt}};
    // Only Held keys set a bit, so a side key appears in the bitmask only from the second Update
    // after it goes down.
    mModifiers = 0;
    for (const auto& modifier : kModifiers)
        if (mKeys[modifier.key] == KeyStateHeld) mModifiers |= modifier.bit;
    return KV_OK;
}

Point InputSDL::Convert(const Point& client)
{
    // Keeps the last converted position. Without a converter, client pixels pass through
    // unchanged.
    mPosition = mConverter ? mConverter->Convert(client) : client;
    return mPosition;
}

bool InputSDL::AnyButtonDragging() const
{
    for (int state : mButtons)
        if (state == 1 || state == 2) return true;
    return false;
}

void InputSDL::MouseDown(const Point& client, int button)
{
    const Point position = Convert(client);
    // Buttons outside 0 to 3 still reach the listener but are not tracked.
    if (button >= 0 && button < 4) mButtons[button] = ButtonIsDown;
    if (mListener) mListener->OnMouseDown(position, button);
}

void InputSDL::MouseUp(const Point& client, int button)
{
    const Point position = Convert(client);
    if (button >= 0 && button < 4) mButtons[button] = ButtonIsUp;
    if (mListener) mListener->OnMouseUp(position, button);
}

void InputSDL::MouseDoubleClick(const Point& client, int button)
{
    const Point position = Convert(client);
    if (button >= 0 && button < 4) mButtons[button] = ButtonDoubleClicked;
    if (mListener) mListener->OnMouseDoubleClick(position, button);
}

void InputSDL::MouseMove(const Point& client)
{
    const Point position = Convert(client);
    if (!mListener) return;
    // After a double click the pointer moves without dragging until the button is released.
    if (AnyButtonDragging())
        mListener->OnMouseDrag(position);
    else
        mListener->OnMouseMove(position);
}

void InputSDL::MouseWheel(const Point& client, int delta)
{
    const Point position = Convert(client);
    if (mListener) mListener->OnMouseWheel(position, delta);
}

void InputSDL::MouseLeave(const Point& client)
{
    const Point position = Convert(client);
    if (mListener) mListener->OnMouseLeave(position);
}

void InputSDL::KeyDown(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey >= VirtualKeyCount) return;
    mKeyboardState[virtualKey] = 0x80;
    SetGenericModifiers(mKeyboardState);
    // Updates every key, so another key that was Pressed becomes Held on this key-down.
    Update();
    // Fires only on the first down. A repeated KeyDown finds the key Held and sends no OnKeyDown,
    // though the control characters below are sent again.
    if (mKeys[virtualKey] == KeyStatePressed && mListener) mListener->OnKeyDown(KeyCodeForVirtualKey(ReportedKey(virtualKey)));
    // Printable characters arrive as text; these control characters only come from the keys.
    if (mListener && (virtualKey == VkBack || virtualKey == VkTab || virtualKey == VkReturn || virtualKey == VkEscape))
        mListener->OnChar(static_cast<char16_t>(virtualKey));
}

void InputSDL::KeyUp(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey >= VirtualKeyCount) return;
    mKeyboardState[virtualKey] = 0;
    SetGenericModifiers(mKeyboardState);
    // Sent on every call, whatever the key's tracked state.
    if (mListener) mListener->OnKeyUp(KeyCodeForVirtualKey(ReportedKey(virtualKey)));
}

void InputSDL::Text(std::string_view utf8)
{
    if (!mListener) return;
    // Each UTF-16 unit is sent separately, so a surrogate pair arrives as two OnChar calls.
    for (char16_t unit : base::ConvertToWide(utf8)) mListener->OnChar(unit);
}

void InputSDL::ReleaseAllKeys()
{
    // Clears only the raw array; the tracked states change at the next Update.
    mKeyboardState.fill(0);
}

int InputSDL::GetKeyState(int virtualKey) const
{
    return virtualKey >= 0 && virtualKey < VirtualKeyCount ? mKeys[virtualKey] : KeyStateUp;
}

bool InputSDL::IsKeyCodeDown(int keyCode) const
{
    // An unmapped code reads virtual key 0, which KeyDown never sets.
    const int state = GetKeyState(VirtualKeyForCode(keyCode));
    return state == KeyStatePressed || state == KeyStateHeld;
}

int InputSDL::GetButtonState(int button) const
{
    return button >= 0 && button < 4 ? mButtons[button] : ButtonIsUp;
}

} // namespace input
