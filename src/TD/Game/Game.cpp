#include "TD/Game/Game.h"

#include "Core/App/SDL/UrlOpener.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/File/Layout/ImageContainer.h"
#include "Core/File/Path.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ImagePrefetch.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/Render.h"
#include "Core/Sound/SoundSystem.h"
#include "TD/Battle/TDMap.h"
#include "TD/Data/LocalStrings.h"
#include "TD/Game/GameWindow.h"
#include "TD/Progress/Profiles.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Screens/HUDMainMenu.h"
#include "TD/View/TMobShader.h"

#include <memory>

namespace {

constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;

void DrawScaled(render::Graphics& graphics, const render::Image& image, float x, float y, float scale)
{
    if (!image) return;
    graphics.DrawImage(image).Scale(scale, scale).Translate(x, y).Finish();
}

bool IsMenuWithBars(int state)
{
    return state == TDMap::EpisodeList || state == TDMap::LevelList || state == TDMap::Shop ||
           state == TDMap::ModalMessage;
}

} // namespace

Game::Game() : framework::GameApplication(u"Tallmere", u"Fennimar") {}

Game::~Game()
{
    // A start that ends before its main menu stands (the graphics driver
    // failed) stops decoding before the process reports why: the report's
    // box may be shown by a forked copy of the process, which must not
    // inherit a lock the worker held at that moment.
    if (mPrefetching) render::ImagePrefetch::Instance().Cancel();
    SetRootFrame(nullptr);
    mRootBoard = nullptr;
    render::ParticleSystem::Instance().ReleaseAtlases();
    mSideLeft = {};
    mSideRight = {};
    mLoading = {};
    mMobShader.Reset();
    // "play.url" in the data root names a page to show once the game is gone.
    if (GetExitCode() == 0 && !GetQuitWithoutSaving()) {
        const std::string url = ReadPlayUrl(u"play.url");
        if (!url.empty()) app::OpenUrl(url);
    }
}

std::string Game::ReadPlayUrl(const std::u16string& path)
{
    if (!file::FileManager::Instance().FileExists(path)) return {};
    const std::string text = file::ReadTextFile(path);
    // An internet shortcut ("[InternetShortcut]", "URL=...") or the address alone.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line = line.substr(first);
        if (line.rfind("URL=", 0) == 0) line = line.substr(4);
        else if (line[0] == '[' || line.find('=') != std::string::npos) continue;
        if (app::IsWebAddress(line)) return line;
        KV_LOG(u"play.url: '%s' is not an http or https address; nothing is opened\n") << line;
        return {};
    }
    return {};
}

TDMap* Game::GetMap() const
{
    return mRootBoard ? &mRootBoard->Map() : nullptr;
}

KVResultEnum Game::OnPreInit()
{
    file::FileManager& files = file::FileManager::Instance();
    const bool packed = files.FileExists(u"data.dat");
    if (!packed && !files.DirectoryExists(u"td"))
        return FailStartup(u"No game data in " + GetDataRoot() +
                           u": it holds neither data.dat nor a td folder.");
    // Every read below "td/" comes from the pack whenever it exists (the
    // pack screen builds it from the loose files).
    files.Mount(u"td/", u"data.dat");
    SetCaption(LocalStrings::Instance().Get(u"game_caption"));

    file::Profiles& store = file::Profiles::Instance();
    store.Load();
    SetWindowed(!TDProfile::StartupFullscreen(store));
    return KV_OK;
}

void Game::OnVideoReady()
{
    // The pictures every start shows up to the main menu, in the order they
    // are loaded: a second core decodes them while the graphics driver starts.
    render::ImagePrefetch& prefetch = render::ImagePrefetch::Instance();
    prefetch.AddFolder(u"td/data/sides/");
    prefetch.AddFile(u"td/data/loading");
    prefetch.AddFolder(GameWindow::kFontFolder);
    prefetch.AddFolder(u"logo/");
    prefetch.AddFolder(std::u16string(HUDMainMenu::kLayout) + u"/");
    mPrefetching = true;
}

KVResultEnum Game::OnGameInit()
{
    render::Render& render = *GetScreenRenderer()->GetRender();
    mMobShader = TMobShader::LoadShared(render);
    if (std::unique_ptr<file::ImageContainer> sides{
            file::OpenImageContainer(file::FileManager::Instance(), u"td/data/sides")}) {
        render.LoadImage(u"l", sides.get(), mSideLeft);
        render.LoadImage(u"r", sides.get(), mSideRight);
    }
    if (!mSideLeft || !mSideRight) KV_LOG(u"No side pictures in td/data/sides; wide screens show black sides\n");
    if (render.LoadImage(u"td/data/loading", nullptr, mLoading) != KV_OK)
        KV_LOG(u"No loading picture td/data/loading\n");

    auto* board = new GameWindow(render, file::Profiles::Instance());
    mRootBoard = board;
    if (SetRootFrame(board) != KV_OK) {
        SetRootFrame(nullptr);
        mRootBoard = nullptr;
        return KV_FAIL;
    }
    SoundSystem& sound = SoundSystem::Instance();
    sound.SetMusicVolume(mRootBoard->Profile().GetMusicVolume());
    sound.SetSoundVolume(mRootBoard->Profile().GetSoundVolume());
    return KV_OK;
}

KVResultEnum Game::UpdateScreens(float dt)
{
    SoundSystem::Instance().Update(dt);
    const KVResultEnum result = framework::GameApplication::UpdateScreens(dt);
    if (mPrefetching && GetScreenState() == TDMap::MainMenu) {
        // Everything prefetched has been loaded by the time the main menu stands.
        render::ImagePrefetch::Instance().Finish();
        mPrefetching = false;
    }
    return result;
}

int Game::GetScreenState() const
{
    return mRootBoard ? mRootBoard->Map().ScreenState() : -1;
}

void Game::Activate()
{
    SoundSystem::Instance().Resume();
}

void Game::Deactivate()
{
    SoundSystem::Instance().Pause();
    // A level in play waits under the in-game menu while the game is away.
    if (mRootBoard) mRootBoard->Map().PauseWithMenu();
}

void Game::OnScreenModeChanged(bool windowed)
{
    if (mRootBoard) mRootBoard->Profile().SetFullscreen(!windowed);
}

KVResultEnum Game::DrawBars(render::Graphics& graphics)
{
    if (!mRootBoard || !IsMenuWithBars(mRootBoard->Map().ScreenState())) return KV_OK;
    const framework::ScreenFit& fit = GetScreenFit();
    if (!fit.barsAreSides) {
        graphics.SetColour(0, 0, 0, 1);
        for (const framework::RectF& bar : {fit.firstBar, fit.secondBar})
            KV_RETURN_IF_FAILED(graphics.FillRect(bar.x, bar.y, bar.width, bar.height).Finish());
        graphics.SetColour(1, 1, 1, 1);
        return KV_OK;
    }
    // The side pictures stand against the picture's edges.
    if (mSideLeft) {
        const float scale = fit.firstBar.height / float(mSideLeft.Height());
        DrawScaled(graphics, mSideLeft, fit.firstBar.x + fit.firstBar.width - mSideLeft.Width() * scale,
                   fit.firstBar.y, scale);
    }
    if (mSideRight)
        DrawScaled(graphics, mSideRight, fit.secondBar.x, fit.secondBar.y,
                   fit.secondBar.height / float(mSideRight.Height()));
    return KV_OK;
}

KVResultEnum Game::DrawSideArt(render::Graphics& graphics)
{
    if (mSideLeft) {
        const float scale = kDesignHeight / float(mSideLeft.Height());
        DrawScaled(graphics, mSideLeft, 1.0f - mSideLeft.Width() * scale, 0.0f, scale);
    }
    if (mSideRight) DrawScaled(graphics, mSideRight, kDesignWidth - 1.0f, 0.0f, kDesignHeight / float(mSideRight.Height()));
    return KV_OK;
}

KVResultEnum Game::DrawLoadingScreen()
{
    framework::ScreenRenderer* screen = GetScreenRenderer();
    if (!screen || !mLoading) return KV_OK;
    const framework::RectF& visible = GetVisibleRect();
    return screen->DrawFrame(
        [this, &visible](render::Graphics& graphics) {
            auto draw = graphics.DrawImage(mLoading);
            draw->alignX = 2;
            draw->alignY = 2;
            return draw.Translate(visible.x + visible.width / 2, visible.y + visible.height / 2).Finish();
        },
        {});
}
