#pragma once
#include "Core/Render/Image.h"
#include "Core/Resource/ResourceHandle.h"
#include "Framework/GameApplication.h"

#include <memory>

class GameWindow;
class TDMap;
class TMobShader;

// The game: mounts its data, reads the window mode from the player's
// profile, preloads the enemy shader and the side and loading pictures, and
// installs the root board that owns the battlefield.
class Game : public framework::GameApplication {
public:
    Game();
    ~Game() override;

    static Game& Get() { return static_cast<Game&>(app::Application::Instance()); }

    void Activate() override;
    void Deactivate() override;

    // The side pictures in the extra columns of the design area (menus).
    KVResultEnum DrawSideArt(render::Graphics& graphics);
    // One frame with only the loading picture, presented at once (a level
    // loads synchronously after it).
    KVResultEnum DrawLoadingScreen();

    GameWindow* GetRootBoard() const { return mRootBoard; }
    TDMap* GetMap() const;

    // What "play.url" in the data root asks to open at exit, or empty.
    static std::string ReadPlayUrl(const std::u16string& path);

protected:
    KVResultEnum OnPreInit() override;
    // Starts decoding the start-up pictures on a second core.
    void OnVideoReady() override;
    KVResultEnum OnGameInit() override;
    KVResultEnum UpdateScreens(float dt) override;
    KVResultEnum DrawBars(render::Graphics& graphics) override;
    void OnScreenModeChanged(bool windowed) override;
    int GetScreenState() const override;

private:
    render::Image mSideLeft, mSideRight, mLoading;
    resource::ResourceHandle<TMobShader> mMobShader;
    GameWindow* mRootBoard = nullptr;   // the root frame, owned by the application frame
    bool mPrefetching = false;          // start-up pictures are being decoded ahead
};
