// The game's process entry: builds the application singleton, runs the
// platform start-up and then the application until its last task ends.
#include "Core/Base/Singletone.h"
#include "Framework/GameApplication.h"

namespace {

app::Application* CreateApplication()
{
    return new framework::GameApplication(u"Tallmere", u"Fennimar");
}

} // namespace

int main(int argc, char** argv)
{
    app::Application::SetFactory(&CreateApplication);
    app::Application& application = app::Application::Instance();
    application.SetArguments(app::Application::ArgumentsFromMain(argc, argv));
    // Without its folders the program cannot run; it ends quietly.
    if (application.PlatformInit() != KV_OK) return 0;
    application.Execute();
    const int exitCode = application.GetExitCode();
    base::SingletoneBase::DestroyAll();
    return exitCode;
}
