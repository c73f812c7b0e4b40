#pragma once
#include "Core/App/Application.h"
#include "Core/App/SDL/InstanceLock.h"
#include "Core/Base/DeferredDeleteManager.h"
#include "Core/Input/CoordConverter.h"
#include "Core/Input/InputScript.h"
#include "Core/Input/InputListener.h"
#include "Core/Input/SDL/InputSDL.h"
#include "Core/Render/Render.h"
#include "Framework/ScreenFit.h"
#include "Framework/ScreenRenderer.h"
#include "Core/Widget/FrameManager.h"

#include <tinyxml2.h>

#include <memory>
#include <string>

namespace widget {
class BaseBoard;
}

namespace framework {

class GameWindow;

// The application frame of a game: where the data and the user's files live,
// the window, the input device and the renderer, the fit of the design area
// to the screen, the frame and the screen-mode switch.
class GameApplication : public app::Application,
                        public input::InputListener,
                        public input::CoordConverter,
                        public base::DeferredDeleteManager {
public:
    GameApplication(std::u16string publisherFolder, std::u16string titleFolder);
    ~GameApplication() override;

    static GameApplication& Get() { return static_cast<GameApplication&>(app::Application::Instance()); }

    // Start-up; a failure is reported to the player (the error box and one
    // line on standard error) and ends the program with exit status 1, a
    // usage error with 2.
    KVResultEnum Init() override;

    // One frame: input, update, deferred deletions, drawing, presentation.
    // Nothing happens while the device cannot draw (minimised).
    virtual KVResultEnum Frame(float dt);
    // Toggles windowed and full screen.
    virtual KVResultEnum SwitchScreenMode();
    // Whether a windowed frame fits this screen (else a switch to a window is refused).
    bool WindowFits() const;
    virtual void Activate() {}
    virtual void Deactivate() {}

    // Mouse input goes to the frame manager; keys and characters to the root frame.
    void OnMouseDown(const input::Point& position, int button) override;
    void OnMouseUp(const input::Point& position, int button) override;
    void OnMouseDoubleClick(const input::Point& position, int button) override;
    void OnMouseMove(const input::Point& position) override;
    void OnMouseDrag(const input::Point& position) override;
    void OnMouseWheel(const input::Point& position, int delta) override;
    void OnKeyDown(int keyCode) override;
    void OnKeyUp(int keyCode) override;
    void OnChar(char16_t character) override;

    // Replaces (and deletes) the root frame: the new one, owned from now on,
    // initialises with the design rectangle and goes on the frame manager.
    KVResultEnum SetRootFrame(widget::BaseBoard* frame);
    widget::BaseBoard* GetRootFrame() const { return mRootFrame.get(); }
    widget::FrameManager* GetFrameManager() const { return mFrameManager.get(); }

    // Pointer conversion: screen pixels -> logical units.
    input::Point Convert(const input::Point& screen) const override { return mFit.ConvertPointer(screen.x, screen.y); }

    const ScreenFit& GetScreenFit() const { return mFit; }
    const RectF& GetDesignRect() const { return mDesignRect; }
    const RectF& GetVisibleRect() const { return mFit.visible; }
    bool IsWindowed() const { return mWindowed; }
    void SetPillarboxAllowed(bool allowed) { mPillarboxAllowed = allowed; }
    ScreenRenderer* GetScreenRenderer() const { return mScreen.get(); }
    input::InputSDL* GetInput() const { return mInput.get(); }
    GameWindow* GetWindow() const { return mWindow.get(); }
    const std::u16string& GetUserDataFolder() const { return mUserDataFolder; }
    const std::u16string& GetDataRoot() const { return mDataRoot; }
    const tinyxml2::XMLDocument& GetStartupConfiguration() const { return mStartupConfiguration; }

protected:
    // Before the window exists: mounts, caption, the requested windowed state.
    virtual KVResultEnum OnPreInit() { return KV_OK; }
    // The platform's video layer is up and the graphics driver is about to be
    // loaded with the window: work for other threads may start here. Not
    // earlier: bringing the video layer up may fork a helper process, and a
    // child forked while another thread holds a lock inherits it held.
    virtual void OnVideoReady() {}
    // After the window, the renderer and the start-up configuration.
    virtual KVResultEnum OnGameInit() { return KV_OK; }
    virtual void OnFrameUpdate(float dt) {}
    // The shown screens (the frame manager's frames): updated after the
    // input, drawn in logical units.
    virtual KVResultEnum UpdateScreens(float dt);
    virtual KVResultEnum DrawScreens(render::Graphics& graphics);
    // Draws over the bars (letterbox or pillarbox) when the fit has them.
    virtual KVResultEnum DrawBars(render::Graphics& graphics) { return KV_OK; }
    // The render back end; OpenGL unless a subclass chooses otherwise.
    virtual std::unique_ptr<render::Render> CreateRender() { return ScreenRenderer::CreateDefaultRender(); }
    // The displays the fit chooses from.
    virtual std::vector<app::MonitorInfo> GetMonitors() const;
    // Told when the windowed state really changed.
    virtual void OnScreenModeChanged(bool windowed) {}
    // The game's current screen (for the input script's waits); -1 for none.
    virtual int GetScreenState() const { return -1; }
    // Reports a start-up failure as Init does and ends the program.
    KVResultEnum FailStartup(const std::u16string& text);
    // The application's one extra event per frame, after the frame.
    void PumpOneMessage() override;

    void SetCaption(std::u16string caption) { mCaption = std::move(caption); }
    void SetWindowed(bool windowed) { mWindowed = windowed; }

private:
    KVResultEnum InitSteps();
    KVResultEnum Fit(bool windowed, ScreenFit& out) const;
    // The input script's part of a frame: its events, and the file this
    // frame's picture goes to (empty for none).
    std::string RunInputScript(float dt);
    void LoadInputScript();
    void LoadStartupConfiguration();
    void ConfigureDialogEffects();
    KVResultEnum ShowPackScreen(const std::u16string& folder);

    std::u16string mPublisherFolder;
    std::u16string mTitleFolder;
    std::u16string mCaption;
    std::u16string mUserDataFolder;
    std::u16string mDataRoot;
    unsigned mMinDesignWidth = 1024;
    unsigned mDesignHeight = 768;
    unsigned mMaxDesignWidth = 1366;
    bool mWindowed = true;
    bool mPillarboxAllowed = true;
    ScreenFit mFit;
    RectF mDesignRect;
    tinyxml2::XMLDocument mStartupConfiguration;
    app::InstanceLock mInstanceLock;
    bool mFailureReported = false;
    std::unique_ptr<input::InputScript> mScript;

    std::unique_ptr<input::InputSDL> mInput;
    std::unique_ptr<GameWindow> mWindow;
    std::unique_ptr<ScreenRenderer> mScreen;
    std::unique_ptr<widget::FrameManager> mFrameManager;
    std::unique_ptr<widget::BaseBoard> mRootFrame;
};

} // namespace framework
