#pragma once
#include "Core/Widget/Frame.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"

namespace widget {

// A frame that is its own listener and catches the mouse on its root
// rectangle: the base of screens, the root board and dialogs. Key input
// reaches the root board through the three key handlers.
class BaseBoard : public Frame, public WidgetListener, public WidgetHitTestListener {
public:
    BaseBoard();
    ~BaseBoard() override;

    // Called once when the board becomes the application's root frame, with
    // the design rectangle; the default makes that the board's hit area.
    virtual KVResultEnum InitBoard(float x, float y, float width, float height);

    virtual KVResultEnum OnKeyDown(int keyCode) { return KV_OK; }
    virtual KVResultEnum OnKeyUp(int keyCode) { return KV_OK; }
    virtual KVResultEnum OnChar(char16_t character) { return KV_OK; }
};

} // namespace widget
