#pragma once

namespace input {

// A position in logical units (or, before conversion, in client pixels).
struct Point {
    float x = 0, y = 0;
};

struct TouchRecord {
    long long id = 0;
    float x = 0, y = 0;
};

// Mouse buttons as the listener sees them.
enum MouseButton { ButtonLeft = 1, ButtonRight = 3 };

// Receives the input device's events: positions in logical units, engine key
// codes and UTF-16 characters. Every default does nothing.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void OnMouseDown(const Point& position, int button) {}
    virtual void OnMouseUp(const Point& position, int button) {}
    virtual void OnMouseDoubleClick(const Point& position, int button) {}
    virtual void OnMouseMove(const Point& position) {}
    virtual void OnMouseDrag(const Point& position) {}
    virtual void OnMouseWheel(const Point& position, int delta) {}
    virtual void OnMouseLeave(const Point& position) {}
    virtual void OnKeyDown(int keyCode) {}
    virtual void OnKeyUp(int keyCode) {}
    virtual void OnChar(char16_t character) {}
    virtual void OnTouchBegin(const TouchRecord& touch) {}
    virtual void OnTouchMove(const TouchRecord& touch) {}
    virtual void OnTouchEnd(const TouchRecord& touch) {}
    virtual void OnTouchCancel(const TouchRecord& touch) {}
};

} // namespace input
