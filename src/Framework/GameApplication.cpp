/*
 * Starts a game and runs its frames. Init parses the command line, enters the data root, takes the
 * per-user instance lock and opens the log. It then builds the input device, window, screen
 * renderer and frame manager, calling OnPreInit, OnVideoReady and OnGameInit at fixed points. Each
 * window tick runs Frame, or SwitchScreenMode when one was asked for, and both use the ScreenFit
 * from FitScreen. Mouse events reach the frame manager and keys reach the root frame, and an
 * optional input script can inject events and save frames.
 */
#include "Framework/GameApplication.h"

#include "Core/App/AppFolders.h"
#include "Core/App/CommandLine.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "Core/File/UserDataFileContainer.h"
#include "Core/Gui/PackScreen.h"
#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/DialogEffectsManager.h"
#include "Framework/GameWindow.h"

#include <cstdio>
#include <cstdlib>

namespace framework {

// mCaption copies mTitleFolder after the move into it, which works because mTitleFolder is
// declared first.
GameApplication::GameApplication(std::u16string publisherFolder, std::u16string titleFolder)
    : mPublisherFolder(std::move(publisherFolder)), mTitleFolder(std::move(titleFolder)), mCaption(mTitleFolder)
{
}

GameApplication::~GameApplication()
{
    // The frames hold pictures: they go before the renderer, which goes before its window.
    if (mRootFrame && mFrameManager) mFrameManager->RemoveFrame(mRootFrame.get());
    mRootFrame.reset();
    mFrameManager.reset();
    mScreen.reset();
    // The window task may still be in the tree (the loop ended before the
    // window closed, or before its first frame): the tree reads its children
    // when it goes, so the window leaves it before it is destroyed.
    RemoveChild(mWindow.get());
    mWindow.reset();
}

KVResultEnum GameApplication::Init()
{
    const KVResultEnum result = InitSteps();
    // Failures that InitSteps did not report itself, such as a missing renderer or a failing hook,
    // get this generic message.
    if (result != KV_OK && !mFailureReported)
        FailStartup(u"The game could not start. The log in " + mUserDataFolder + u"log.html says why.");
    return result;
}

// Logs the text, echoes it on standard error, shows a box unless the renderer already failed, then
// exits with code 1; returning KV_FAIL lets callers write return FailStartup(...).
KVResultEnum GameApplication::FailStartup(const std::u16string& text)
{
    mFailureReported = true;
    KV_LOG(u"%s\n") << text;
    std::fprintf(stderr, "%s\n", base::ConvertToNarrow(text).c_str());
    // The renderer's own failure has its error box at exit.
    if (!GetRenderInitFailed()) ShowErrorBox(text, u"Error");
    SetExitCode(1);
    Finish();
    return KV_FAIL;
}

KVResultEnum GameApplication::InitSteps()
{
    // Relative script paths mean the caller's folder, before the data root
    // becomes the current one.
    LoadInputScript();
    app::CommandLine commandLine;
    // A parse failure prints usage to standard error with exit code 2; setting mFailureReported
    // stops Init from adding its own message.
    if (app::CommandLine::Parse(GetArguments(), GetExecutableFolder(), commandLine) != KV_OK) {
        // Nothing exists yet: no window, no user folder, no log file.
        std::fputs(app::CommandLine::Usage(), stderr);
        mFailureReported = true;
        SetExitCode(2);
        Finish();
        return KV_FAIL;
    }
    if (commandLine.mode == app::CommandLine::Mode::Help) {
        std::fputs(app::CommandLine::Usage(), stdout);
        Finish();
        return KV_OK;
    }
    // The pack tool rebuilds the packs of the data root it is given.
    const bool pack = commandLine.mode == app::CommandLine::Mode::Pack;
    mDataRoot = commandLine.dataRoot;
    // A non-zero result from SetCurrentDirectory counts as failure; from here on, relative paths
    // such as data/game.xml resolve against the data root.
    if (file::FileManager::Instance().SetCurrentDirectory(commandLine.dataRoot) != 0)
        return FailStartup(u"No data folder at " + commandLine.dataRoot + u" (it does not exist or cannot be read).");

    mUserDataFolder = app::UserDataFolder(GetAppDataFolder(), mPublisherFolder, mTitleFolder);
    file::UserDataFileContainer::Instance().SetRoot(mUserDataFolder);
    // A second instance brings the first one's window forward and stops before
    // it opens (and truncates) the first one's log.
    if (mInstanceLock.Acquire(mUserDataFolder) == app::InstanceLock::State::HeldElsewhere) {
        if (!mInstanceLock.RequestRestore()) KV_LOG(u"The running instance did not take the restore request\n");
        // Quitting without saving and returning KV_OK makes this a normal early exit, not a
        // start-up failure.
        SetQuitWithoutSaving(true);
        Finish();
        return KV_OK;
    }
    InitLogFile(mUserDataFolder);

    KV_RETURN_IF_FAILED(OnPreInit());

    // The design rectangle spans the widest design width centred on the narrowest: with 1024 and
    // 1366 it starts at x = -171 and is 1366 by 768.
    mDesignRect = {(float(mMinDesignWidth) - float(mMaxDesignWidth)) / 2.0f, 0, float(mMaxDesignWidth),
                   float(mDesignHeight)};
    mInput = std::make_unique<input::InputSDL>(this, this);
    mWindow = std::make_unique<GameWindow>(*this);
    mWindow->SetInput(mInput.get());
    mWindow->SetRestoreChannel(&mInstanceLock.GetChannel());
    std::unique_ptr<render::Render> render = CreateRender();
    if (!render) return KV_FAIL;
    mScreen = std::make_unique<ScreenRenderer>(std::move(render));

    mScreen->PrepareWindow();
    // The fit may refuse a window that does not fit the monitor's work area; mWindowed then takes
    // the fit's full-screen choice before the window is created.
    KV_RETURN_IF_FAILED(Fit(mWindowed, mFit));
    mWindowed = mFit.windowed;
    OnVideoReady();
    KV_RETURN_IF_FAILED(mWindow->Create(mFit.windowX, mFit.windowY, mFit.clientWidth, mFit.clientHeight, mWindowed,
                                        mCaption));

    // Without OpenGL 3.3 the player is told so (the box comes at exit).
    const KVResultEnum rendering = mScreen->Init(mWindow->GetHandle(), mFit);
    if (rendering != KV_OK && GetRenderInitFailed())
        return FailStartup(u"Failed to init OpenGL 3.3 render: video card doesn't support the OpenGL 3.3 core profile");
    KV_RETURN_IF_FAILED(rendering);

    // The window joins the task tree only after the renderer is up; the destructor removes it
    // again.
    AddChild(mWindow.get());
    mFrameManager = std::make_unique<widget::FrameManager>();

    if (pack) return ShowPackScreen(commandLine.packFolder);
    LoadStartupConfiguration();
    ConfigureDialogEffects();
    return OnGameInit();
}

KVResultEnum GameApplication::ShowPackScreen(const std::u16string& folder)
{
    // The raw screen is handed to SetRootFrame, which owns and deletes it from then on.
    auto* screen = new gui::PackScreen(folder);
    // The presenter draws nothing while the device cannot draw, and passes a bars drawer that does
    // nothing.
    screen->SetPresenter([this](const gui::PackScreen::DrawFunction& draw) {
        if (!mScreen->CanDraw()) return KV_OK;
        return mScreen->DrawFrame(draw, [](render::Graphics&) { return KV_OK; });
    });
    // The screen builds the packs as it becomes the root frame, then finishes the application.
    return SetRootFrame(screen);
}

KVResultEnum GameApplication::SetRootFrame(widget::BaseBoard* frame)
{
    // The old root frame leaves the manager before reset deletes it; a null frame just clears the
    // root.
    if (mRootFrame) mFrameManager->RemoveFrame(mRootFrame.get());
    mRootFrame.reset(frame);
    if (!frame) return KV_OK;
    KV_RETURN_IF_FAILED(frame->InitBoard(mDesignRect.x, mDesignRect.y, mDesignRect.width, mDesignRect.height));
    mFrameManager->AddFrame(frame);
    return KV_OK;
}

void GameApplication::ConfigureDialogEffects()
{
    // Missing Game or DialogEffects elements, including the empty document left after a failed
    // parse, mean no dialog effects are configured.
    const tinyxml2::XMLElement* game = mStartupConfiguration.FirstChildElement("Game");
    const tinyxml2::XMLElement* effects = game ? game->FirstChildElement("DialogEffects") : nullptr;
    if (!effects) return;
    // A dialog whose effect did not load opens without it; the game still starts.
    if (widget::DialogEffectsManager::Instance().Load(*effects) != KV_OK)
        KV_LOG(u"data/game.xml: some dialog effects did not load\n");
}

KVResultEnum GameApplication::UpdateScreens(float dt)
{
    return mFrameManager ? mFrameManager->Update(dt) : KV_OK;
}

KVResultEnum GameApplication::DrawScreens(render::Graphics& graphics)
{
    return mFrameManager ? mFrameManager->DrawAll(&graphics) : KV_OK;
}

// Input: results of the handlers end the event; the device has no use for them.

void GameApplication::OnMouseDown(const input::Point& position, int button)
{
    if (mFrameManager) (void)mFrameManager->OnMouseDown(position, button);
}

void GameApplication::OnMouseUp(const input::Point& position, int button)
{
    if (mFrameManager) (void)mFrameManager->OnMouseUp(position, button);
}

void GameApplication::OnMouseDoubleClick(const input::Point& position, int button)
{
    if (mFrameManager) (void)mFrameManager->OnMouseDoubleClick(position, button);
}

void GameApplication::OnMouseMove(const input::Point& position)
{
    if (mFrameManager) (void)mFrameManager->OnMouseMove(position);
}

void GameApplication::OnMouseDrag(const input::Point& position)
{
    if (mFrameManager) (void)mFrameManager->OnMouseDrag(position);
}

void GameApplication::OnMouseWheel(const input::Point& position, int delta)
{
    if (mFrameManager) (void)mFrameManager->OnMouseWheel(position, delta);
}

void GameApplication::OnKeyDown(int keyCode)
{
    // Keys and characters go only to the root frame, not through the frame manager; with no root
    // frame they are dropped.
    if (mRootFrame) (void)mRootFrame->OnKeyDown(keyCode);
}

void GameApplication::OnKeyUp(int keyCode)
{
    if (mRootFrame) (void)mRootFrame->OnKeyUp(keyCode);
}

void GameApplication::OnChar(char16_t character)
{
    if (mRootFrame) (void)mRootFrame->OnChar(character);
}

KVResultEnum GameApplication::Fit(bool windowed, ScreenFit& out) const
{
    // The request combines the design widths and height, the pillarbox setting, the monitors and
    // the window's border size, which FitScreen adds to the client size.
    ScreenFitRequest request;
    request.windowed = windowed;
    request.pillarboxAllowed = mPillarboxAllowed;
    request.monitors = GetMonitors();
    request.minWidth = mMinDesignWidth;
    request.height = mDesignHeight;
    request.maxWidth = mMaxDesignWidth;
    mWindow->GetFrameSize(request.frameWidth, request.frameHeight);
    return FitScreen(request, out);
}

std::vector<app::MonitorInfo> GameApplication::GetMonitors() const
{
    return mWindow->EnumerateMonitors();
}

void GameApplication::LoadInputScript()
{
    const char* path = std::getenv("KORVANE_INPUT_SCRIPT");
    if (!path || !*path) return;
    auto script = std::make_unique<input::InputScript>();
    std::string error;
    // A script that fails to load is reported in the log and on standard error, and the session
    // runs without it.
    if (!script->Load(path, error)) {
        KV_LOG(u"Input script ignored: %s\n") << error;
        std::fprintf(stderr, "%s\n", error.c_str());
        return;
    }
    KV_LOG(u"Input script %s drives this session\n") << path;
    // When the script follows the log, the tap's ownership passes to the main log through release.
    if (script->FollowsLog()) base::MainLog::Instance().AddPlainOutput(script->NewLogTap().release());
    mScript = std::move(script);
}

std::string GameApplication::RunInputScript(float dt)
{
    if (!mScript || mScript->Finished()) return {};
    const input::InputScript::Frame step = mScript->Step(dt, GetScreenState());
    // A failing step ends the program with exit code 1 and no picture for this frame.
    if (step.failed) {
        KV_LOG(u"%s\n") << step.failure;
        std::fprintf(stderr, "%s\n", step.failure.c_str());
        SetExitCode(1);
        Finish();
        return {};
    }
    if (!step.report.empty()) {
        KV_LOG(u"Input script: %s\n") << step.report;
        std::printf("%s\n", step.report.c_str());
        std::fflush(stdout);
    }
    for (const input::InputScript::Event& event : step.events) {
        // Design units back to client pixels: the inverse of the pointer conversion.
        const float x = event.x / mFit.pointerScaleX - mFit.pointerOffsetX;
        const float y = event.y / mFit.pointerScaleY - mFit.pointerOffsetY;
        if (!mWindow->PushScriptEvent(event, x, y)) KV_LOG(u"Input script: an event was refused\n");
    }
    return step.screenshot;
}

void GameApplication::LoadStartupConfiguration()
{
    // Only "Game"/"DialogEffects" is read from the file; everything in it is optional.
    const std::string text = file::ReadTextFile(u"data/game.xml");
    // Clearing first drops any earlier document, and clearing again after a failed parse leaves an
    // empty one, so a bad file counts as no file.
    mStartupConfiguration.Clear();
    if (text.empty() || mStartupConfiguration.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        mStartupConfiguration.Clear();
        return;
    }
}

KVResultEnum GameApplication::Frame(float dt)
{
    if (!mScreen || !mScreen->CanDraw()) return KV_OK;
    if (mScript) dt = mScript->FrameTime(dt);
    KV_RETURN_IF_FAILED(mInput->Update());
    OnFrameUpdate(dt);
    KV_RETURN_IF_FAILED(UpdateScreens(dt));
    // Deletions queued during the update happen before the script step and the drawing.
    DeleteQueued();
    const std::string picture = RunInputScript(dt);
    // The last argument is false only when this frame's picture is due; in that case the frame is
    // saved and then presented here.
    KV_RETURN_IF_FAILED(mScreen->DrawFrame([this](render::Graphics& graphics) { return DrawScreens(graphics); },
                                           [this](render::Graphics& graphics) { return DrawBars(graphics); },
                                           picture.empty()));
    if (picture.empty()) return KV_OK;
    // A failed save is not an error for the frame; the frame is still presented.
    if (mScreen->SaveFrame(picture) == KV_OK) KV_LOG(u"Input script: this frame saved to %s\n") << picture;
    return mScreen->Present();
}

KVResultEnum GameApplication::SwitchScreenMode()
{
    ScreenFit fit;
    KV_RETURN_IF_FAILED(Fit(!mWindowed, fit));
    // A window that does not fit the screen stays full screen.
    if (fit.forcedFullScreen) return KV_OK;

    const bool wasWindowed = mWindowed;
    // The render target is released and the renderer prepared before the window changes, and the
    // target is recreated afterwards if needed.
    mScreen->ReleaseTarget();
    KV_LOG(u"mRender->PrepareSwitchScreenMode()\n");
    KV_RETURN_IF_FAILED(mScreen->PrepareSwitch());
    mFit = fit;
    // Going full screen changes the window mode before the renderer switches; going windowed
    // resizes the window and switches the renderer first, setting the window mode last.
    if (!fit.windowed) {
        KV_LOG(u"SwitchWindowMode(false)\n");
        KV_RETURN_IF_FAILED(mWindow->SetMode(fit.windowX, fit.windowY, fit.clientWidth, fit.clientHeight, false));
        KV_LOG(u"mRender->SwitchScreenMode()\n");
        KV_RETURN_IF_FAILED(mScreen->Switch(fit));
    } else {
        KV_LOG(u"mWindow->SetWindowedSize()\n");
        mWindow->SetSize(fit.clientWidth, fit.clientHeight);
        KV_LOG(u"mRender->SwitchScreenMode()\n");
        KV_RETURN_IF_FAILED(mScreen->Switch(fit));
        KV_LOG(u"SwitchWindowMode(true)\n");
        KV_RETURN_IF_FAILED(mWindow->SetMode(fit.windowX, fit.windowY, fit.clientWidth, fit.clientHeight, true));
    }
    mWindowed = fit.windowed;
    KV_RETURN_IF_FAILED(mScreen->CreateTargetIfNeeded());
    if (mWindowed != wasWindowed) OnScreenModeChanged(mWindowed);
    return KV_OK;
}

bool GameApplication::WindowFits() const
{
    ScreenFit fit;
    return Fit(true, fit) == KV_OK && !fit.forcedFullScreen;
}

void GameApplication::PumpOneMessage()
{
    if (mWindow && !mWindow->IsDone()) mWindow->ProcessOneEvent();
}

} // namespace framework
