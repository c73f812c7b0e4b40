/*
 * Builds and runs the battlefield stack under the root frame. InitBoard calls Initialise, which
 * loads particles, fonts, sprite folders, data, profile, pictures, effects, listener, map, view
 * and HUD, then wires the HUD and tutorial callbacks. Each frame OnUpdate advances the two window
 * slots, the map, the tutorial and the view. OnPostDraw layers the view, HUD, banner, windows,
 * tutorial and active window. Pointer input goes to the active window when there is one, else to
 * the map; wheel and keys always go to the map.
 */
#include "TD/Game/GameWindow.h"

#include "Core/App/Application.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/Input/InputListener.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SoundSystem.h"
#include "Core/Sound/SoundTags.h"
#include "Framework/GameApplication.h"
#include "Framework/GameWindow.h"
#include "TD/Battle/TDBattleListener.h"
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDResources.h"
#include "TD/Data/LocalStrings.h"
#include "TD/Game/Game.h"
#include "TD/Progress/Profiles.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Screens/GalloxDialog.h"
#include "TD/Screens/HUD.h"
#include "TD/Tutorial/TDTutorial.h"
#include "TD/View/TDFieldEffects.h"
#include "TD/View/TDFieldView.h"
#include "TD/View/TDSpritePictures.h"

// Index i here is loaded into mFonts[i] by LoadFonts, so the order fixes which handle holds which
// font.
const std::array<const char16_t*, 6> GameWindow::kFonts = {
    u"td/data/fonts/main_32_1", u"td/data/fonts/main_32_2", u"td/data/fonts/main_42_1",
    u"td/data/fonts/main_42_2", u"td/data/fonts/main_80",   u"td/data/fonts/main_42_3"};

GameWindow::GameWindow(render::Render& render, file::Profiles& store) : mRender(render), mStore(store) {}

GameWindow::~GameWindow()
{
    // Dialogs still open when the game ends belong to nobody else: they go
    // with the board (each leaves the frame manager as it goes).
    if (mHUDServices.frames) {
        // The loop runs over a copy of the list, so dialogs leaving the frame manager do not
        // disturb it; dynamic_cast gives null for other frames, and deleting null does nothing.
        const std::vector<widget::FrameManager::Entry> frames = mHUDServices.frames->GetFrames();
        for (const widget::FrameManager::Entry& entry : frames) delete dynamic_cast<GalloxDialog*>(entry.frame);
    }
    // The tutorial outlives the board: it lets go of the battlefield and its pictures.
    TDTutorial::Instance().Detach();
    // Screens and the view refer to the battlefield; it refers to the data.
    mActiveWindow.reset();
    // Each object is reset before the ones it refers to: the view before the map, the listener
    // before the effects it observes, and the effects before the pictures they were built on.
    mSecondWindow.reset();
    mView.reset();
    mMap.reset();
    mListener.reset();
    mEffects.reset();
    mPictures.reset();
}

void GameWindow::LoadFonts()
{
    resource::ResourceManager& resources = resource::ResourceManager::Instance();
    for (size_t i = 0; i < kFonts.size(); ++i) {
        mFonts[i] = resources.Get<render::BMFont>(kFonts[i]);
        // A font the resource manager cannot supply is skipped, and its handle stays empty.
        if (!mFonts[i]) continue;
        // The renderer is set before Load, so the font loads against this board's renderer.
        mFonts[i]->SetRenderer(&mRender);
        if (!mFonts[i]->IsLoaded() && mFonts[i]->Load() != KV_OK)
            KV_LOG(u"Cannot load the font %s; texts in it are not shown\n") << std::u16string(kFonts[i]);
    }
}

KVResultEnum GameWindow::Initialise()
{
    render::ParticleSystem& particles = render::ParticleSystem::Instance();
    particles.SetFolder("td/fx/");
    particles.LoadEffectLibrary("fx2.ptc", &mRender);
    LoadFonts();

    // The battlefield: its data, the sprite sets it times its actors with,
    // the player's profile and the sound table.
    TDResources& sprites = TDResources::Instance();
    // These folders are preloaded before mData.Load, whose callback asks the same TDResources for
    // each row's sprite set.
    for (const char16_t* folder : {u"td/units/t1units", u"td/units/t2units", u"td/units/t3units",
                                   u"td/towers/artillery", u"td/towers/dart", u"td/towers/cannon",
                                   u"td/towers/support", u"td/data/ui_parts"})
        sprites.PreloadFolder(folder);
    mData.Load([&sprites](const TDProto& row) { return sprites.GetSpriteSet(row); });
    qv::SoundTags::Instance().Load(u"td/sounds_sheet.csv");

    TDProfileHooks hooks;
    // The profile is built before the map, so until mMap exists the battle mode reads as 1.
    hooks.battleMode = [this] { return mMap ? mMap->mode : 1; };
    hooks.profileSwitched = [](int, int) { TDTutorial::Instance().Reload(); };
    mProfile = std::make_unique<TDProfile>(mStore, &mData.upgrades, hooks);

    mPictures = std::make_unique<TDSpritePictures>(mRender);
    mEffects = std::make_unique<TDFieldEffects>(*mPictures);
    // The battle is heard through the sound table and seen through the field effects.
    mListener = std::make_unique<TDBattleListener>();
    // The listener keeps a raw pointer to mEffects, which is why the destructor resets the
    // listener first.
    mListener->AddObserver(mEffects.get());
    mListener->playSound = [](const std::string& name) { qv::SoundTags::Instance().Play(base::ConvertToWide(name)); };
    mListener->playMusic = [](const std::string& path) { qv::SoundTags::Instance().PlayMusic(base::ConvertToWide(path)); };
    mListener->tutorial = [](const std::string& name) { TDTutorial::Instance().OnEvent(name); };
    // Clearing the playlist first stops another track from starting after the empty one.
    mListener->stopMusic = [] {
        SoundSystem& sound = SoundSystem::Instance();
        sound.SetPlaylist({});
        sound.PlayMusic("");
    };
    auto localize = [](const std::u16string& key) { return LocalStrings::Instance().Get(key); };
    TDBattleServices services = mData.Services(mProfile.get(), mListener.get(), localize);
    // newUnlocks is added to the copy of the services before it is moved into the map; later
    // changes to it do not reach the map.
    services.newUnlocks = [this](const TDMap& map) { return mData.unlocks.NewUnlocks(map.episode, map.levelIndex, map.mode); };
    mMap = std::make_unique<TDMap>(std::move(services));
    mMap->spellRows = mData.spellRows;
    // The map starts with the profile's mode and gem count.
    mMap->mode = mProfile->GetMode();
    mMap->economy.gems = mProfile->GetGems();
    // The view holds references to the map, pictures and effects, so it is built after all three.
    mView = std::make_unique<TDFieldView>(mRender, *mMap, *mPictures, *mEffects);

    mHUDServices.render = &mRender;
    mHUDServices.playSound = [](const std::string& name) { qv::SoundTags::Instance().Play(base::ConvertToWide(name)); };
    mHUDServices.localize = localize;
    mHUDServices.playMusic = [](const std::u16string& track) { qv::SoundTags::Instance().PlayMusic(track); };
    mHUDServices.quit = [] { app::Application::Instance().Finish(); };
    mHUDServices.showLoading = [] { Game::Get().DrawLoadingScreen(); };
    framework::GameApplication& application = framework::GameApplication::Get();
    mHUDServices.frames = application.GetFrameManager();
    // CreateHUD must come first: the GetHUD results below are dereferenced without a check.
    mMap->CreateHUD(mHUDServices);
    HUD& hud = *mMap->GetHUD();
    hud.setActiveWindow = [this](std::unique_ptr<HUDWindow> window) { SetActiveWindow(std::move(window)); };
    hud.isWindowed = [&application] { return application.IsWindowed(); };
    hud.windowFits = [&application] { return application.WindowFits(); };
    // The switch happens between frames, never inside the click that asks for it.
    hud.switchScreenMode = [&application] {
        if (application.GetWindow()) application.GetWindow()->RequestScreenMode();
    };
    // A new banner replaces any banner still in the second slot.
    mMap->GetHUD()->showSecondWindow = [this](std::unique_ptr<HUDWindow> window) { mSecondWindow = std::move(window); };
    mMap->GetHUD()->drawSideArt = [](render::Graphics& graphics) { return Game::Get().DrawSideArt(graphics); };

    // A profile file that could not be read was set aside: the main menu
    // tells the player once.
    mMap->GetHUD()->takeProfileCorrupt = [this] {
        // Read then cleared, so the main menu gets true at most once for each time the store flags
        // a corrupt file.
        const bool corrupt = mStore.IsProfileCorrupt();
        mStore.ClearProfileCorrupt();
        return corrupt;
    };
    // The tutorial plays on this battlefield and asks in the active slot before it is skipped.
    TDTutorial& tutorial = TDTutorial::Instance();
    // Attach comes before MapHooks so the hooks handed to the map belong to this battlefield.
    tutorial.Attach(*mMap, *mProfile, mHUDServices);
    tutorial.confirmSkip = [&hud] { hud.ShowConfirmTutorialCancel(); };
    mMap->tutorialHooks = tutorial.MapHooks();
    // Splash screens are shown last, once every HUD callback they might call is set.
    mMap->GetHUD()->ShowSplashScreens();
    return KV_OK;
}

void GameWindow::SetActiveWindow(std::unique_ptr<HUDWindow> window)
{
    mActiveWindow = std::move(window);
}

KVResultEnum GameWindow::InitBoard(float, float, float, float)
{
    // The rect spans -10000 to 10000 on both axes, so hit tests land on this board anywhere. The
    // four arguments are ignored.
    SetRect(-10000.0f, -10000.0f, 20000.0f, 20000.0f);
    return Initialise();
}

KVResultEnum GameWindow::OnUpdate(float dt)
{
    // A window that is no longer alive is released here, on the next update, rather than at the
    // point where it cleared alive.
    for (std::unique_ptr<HUDWindow>* slot : {&mActiveWindow, &mSecondWindow}) {
        if (!*slot) continue;
        if ((*slot)->alive) (*slot)->Update(dt);
        else slot->reset();
    }
    mMap->Update(dt);
    TDTutorial::Instance().Update(dt);
    // A level (re)started since the last frame: the view builds its art.
    if (mMap->levelSerial != mViewLevelSerial) {
        mViewLevelSerial = mMap->levelSerial;
        mView->StartLevel();
    }
    // Only debug flags 1 and 3 are passed on to the view.
    for (int flag : {1, 3}) mView->SetDebugFlag(flag, mMap->debugFlags[flag]);
    mView->Update(dt);
    return KV_OK;
}

KVResultEnum GameWindow::OnPostDraw(render::Graphics* context, layer::Layer*)
{
    render::Graphics& graphics = *context;
    HUD* hud = mMap->GetHUD();
    // The banner lies over the HUD but under the dimming and every window,
    // so a menu opened while it still shows covers it.
    HUDWindow* banner = mSecondWindow.get();
    // The callback draws inside the view's pass: HUD, then banner, then layer-0 windows. The first
    // failure returns at once and skips the rest of the frame's layers.
    KV_RETURN_IF_FAILED(mView->Draw(graphics, [hud, banner](render::Graphics& g) {
        KV_RETURN_IF_FAILED(hud->Draw(g));
        if (banner) KV_RETURN_IF_FAILED(banner->Draw(g));
        return hud->DrawWindows(g, 0);
    }));
    KV_RETURN_IF_FAILED(hud->DrawWindows(graphics, 1));
    // The tutorial points at the field and the HUD; its question comes above it.
    KV_RETURN_IF_FAILED(TDTutorial::Instance().Draw(graphics));
    if (mActiveWindow) KV_RETURN_IF_FAILED(mActiveWindow->Draw(graphics));
    return KV_OK;
}

void GameWindow::OnPointerDown(float x, float y)
{
    // The press is followed by a move, so the window sees the press position as hover at the same
    // moment.
    if (mActiveWindow) {
        mActiveWindow->OnMouseDown(x, y);
        mActiveWindow->OnMouseMove(x, y);
        return;
    }
    mMap->OnMouseDown(x, y);
}

void GameWindow::OnPointerMove(float x, float y)
{
    // The position is stored even when a window takes the input, so PointerX and PointerY always
    // hold the last move.
    mPointerX = x;
    mPointerY = y;
    if (mActiveWindow) mActiveWindow->OnMouseMove(x, y);
    else mMap->OnMouseMove(x, y);
}

void GameWindow::OnPointerUp(float x, float y)
{
    // With no active window, a release counts as a click on the map.
    if (mActiveWindow) mActiveWindow->OnMouseUp(x, y);
    else mMap->OnClick(x, y);
}

KVResultEnum GameWindow::OnWidgetMouseDown(widget::Widget*, const layer::Point3& point, int button)
{
    // Only the left button reaches the pointer path; other buttons are ignored.
    if (button == input::ButtonLeft) OnPointerDown(point.x, point.y);
    return KV_OK;
}

KVResultEnum GameWindow::OnWidgetMouseUp(widget::Widget* widget, const layer::Point3& point, int button)
{
    // The base board handles the release first; if it fails, OnPointerUp is not called.
    KV_RETURN_IF_FAILED(widget::BaseBoard::OnWidgetMouseUp(widget, point, button));
    if (button == input::ButtonLeft) OnPointerUp(point.x, point.y);
    return KV_OK;
}

KVResultEnum GameWindow::OnWidgetMouseMove(widget::Widget*, const layer::Point3& point)
{
    OnPointerMove(point.x, point.y);
    return KV_OK;
}

KVResultEnum GameWindow::OnWidgetMouseDrag(widget::Widget*, const layer::Point3& point)
{
    // A drag is handled exactly like a move.
    OnPointerMove(point.x, point.y);
    return KV_OK;
}

KVResultEnum GameWindow::OnWidgetMouseWheel(widget::Widget*, const layer::Point3&, int delta)
{
    // The wheel, the keys and characters go to the map even while a window holds the active slot.
    mMap->OnMouseWheel(delta);
    return KV_OK;
}

KVResultEnum GameWindow::OnKeyDown(int keyCode)
{
    mMap->OnKeyDown(keyCode);
    return KV_OK;
}

KVResultEnum GameWindow::OnChar(char16_t character)
{
    mMap->OnChar(character);
    return KV_OK;
}
