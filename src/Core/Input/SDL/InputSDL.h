#pragma once
#include "Core/Base/Result.h"
#include "Core/Input/CoordConverter.h"
#include "Core/Input/InputListener.h"
#include "Core/Input/KeyMap.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace input {

// Per-key state kept between updates.
enum KeyState { KeyStateUp = 0, KeyStatePressed = 1, KeyStateHeld = 2, KeyStateReleased = 3 };
// Per-button state.
enum ButtonState { ButtonIsUp = 0, ButtonIsDown = 1, ButtonDoubleClicked = 4 };

// The input device. The window feeds it client-pixel positions, virtual keys
// and text; it converts positions to logical units, keeps key and button
// states, and calls the listener with engine key codes and characters.
class InputSDL {
public:
    InputSDL(InputListener* listener, CoordConverter* converter);

    // Advances every key's state from the keyboard snapshot; runs once per
    // frame and before each key-down.
    KVResultEnum Update();

    void MouseDown(const Point& client, int button);
    void MouseUp(const Point& client, int button);
    void MouseDoubleClick(const Point& client, int button);
    void MouseMove(const Point& client);
    void MouseWheel(const Point& client, int delta);
    void MouseLeave(const Point& client);
    // Records the key as down in the snapshot, then reports it: the engine
    // code once per press, and the control character (backspace, tab,
    // return, escape) on every press and auto-repeat.
    void KeyDown(int virtualKey);
    void KeyUp(int virtualKey);
    // Typed text (UTF-8): one OnChar per UTF-16 code unit.
    void Text(std::string_view utf8);
    // Forgets every held key (focus lost: their releases go elsewhere).
    void ReleaseAllKeys();

    int GetKeyState(int virtualKey) const;
    bool IsKeyCodeDown(int keyCode) const;
    uint32_t GetModifiers() const { return mModifiers; }
    int GetButtonState(int button) const;
    const Point& GetPosition() const { return mPosition; }

    void SetListener(InputListener* listener) { mListener = listener; }
    void SetConverter(CoordConverter* converter) { mConverter = converter; }

private:
    Point Convert(const Point& client);
    bool AnyButtonDragging() const;

    InputListener* mListener;
    CoordConverter* mConverter;
    Point mPosition;
    std::array<int, 4> mButtons{};
    std::array<int, VirtualKeyCount> mKeys{};
    std::array<uint8_t, VirtualKeyCount> mKeyboardState{};
    uint32_t mModifiers = 0;
};

} // namespace input
