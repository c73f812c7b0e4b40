// The game's process entry: builds the game as the application singleton and
// runs it until its last task ends.
#include "Core/App/Application.h"
#include "TD/Game/Game.h"

namespace {

app::Application* CreateApplication()
{
    return new Game();
}

} // namespace

int main(int argc, char** argv)
{
    app::Application::SetFactory(&CreateApplication);
    return app::RunApplication(argc, argv);
}
