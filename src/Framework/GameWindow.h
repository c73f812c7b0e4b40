#pragma once
#include "Core/App/Window.h"

namespace framework {

class GameApplication;

// The main window task: handles the window's events, then runs the
// application's frame, or the screen-mode switch Alt+Enter asked for.
class GameWindow : public app::Window {
public:
    explicit GameWindow(GameApplication& application) : mApplication(application) {}

    KVResultEnum OnUpdate(float dt) override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    GameApplication& mApplication;
};

} // namespace framework
