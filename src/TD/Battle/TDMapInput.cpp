// The battlefield's pointer and key handling: what a press, a release, a
// move, the wheel or a key means in each screen state.
#include "TD/Battle/TDMap.h"
#include "TD/Screens/HUD.h"

void TDMap::OnMouseMove(float x, float y)
{
    if (mHUD) mHUD->OnMouseMove(x, y);
}

void TDMap::OnMouseDown(float x, float y)
{
    if (!mHUD) return;
    mHUD->OnMouseMove(x, y);
    mHUD->OnMouseDown(x, y);
}

void TDMap::OnClick(float x, float y)
{
    if (!mHUD) return;
    if (RunScreenCommand(x, y)) return;
    mHUD->OnMouseUp(x, y);
    // Off every button: hover states clear.
    mHUD->OnMouseMove(-1.0f, -1.0f);
}

void TDMap::OnMouseWheel(int delta)
{
    if (mHUD) mHUD->OnMouseWheel(delta);
}

void TDMap::OnChar(char16_t character)
{
    if (mHUD) mHUD->OnChar(character);
}

void TDMap::OnKeyDown(int key)
{
    if (mHUD) mHUD->OnKeyDown(key);
}
