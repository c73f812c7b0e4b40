/*
 * Makes the board its own widget listener and the listener of its root layer, and clears both
 * links again on destruction.
 */
#include "Core/Widget/BaseBoard.h"

#include "Core/Layer/RectHitLayer.h"

namespace widget {

BaseBoard::BaseBoard() : WidgetHitTestListener(this)
{
    SetListener(this);
    GetRootLayer()->SetListener(this);
}

BaseBoard::~BaseBoard()
{
    SetListener(nullptr);
    GetRootLayer()->SetListener(nullptr);
}

KVResultEnum BaseBoard::InitBoard(float x, float y, float width, float height)
{
    SetRect(x, y, width, height);
    return KV_OK;
}

} // namespace widget
