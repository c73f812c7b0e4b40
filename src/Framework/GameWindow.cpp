/*
 * Per-tick window work: after the base window's update, a pending screen-mode request replaces
 * that tick's frame, and activation changes are forwarded to the application.
 */
#include "Framework/GameWindow.h"

#include "Framework/GameApplication.h"

namespace framework {

KVResultEnum GameWindow::OnUpdate(float dt)
{
    KV_RETURN_IF_FAILED(app::Window::OnUpdate(dt));
    if (IsDone()) return KV_OK;
    if (TakeScreenModeRequest()) return mApplication.SwitchScreenMode();
    return mApplication.Frame(dt);
}

void GameWindow::OnActivate()
{
    mApplication.Activate();
}

void GameWindow::OnDeactivate()
{
    mApplication.Deactivate();
}

} // namespace framework
