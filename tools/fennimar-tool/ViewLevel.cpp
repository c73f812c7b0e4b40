// `fennimar-tool view` mode for a level in play:
//   view <data root> level --episode E --level L [--mode M] [--commands FILE] [--time S] [--debug 1|3]
//        [--click X,Y]... [--move X,Y] [--announce 1] [--screenshot FILE]
// Loads the level with the game's battlefield, plays the command file (the
// format of `fennimar-tool sim`) for S seconds of frame time at 60 frames a
// second, and draws the field. Then each --click presses and releases the
// pointer at a design-area point as the player does, a quarter of a second
// apart, and --move leaves the pointer at a point (a radial menu's choice
// shows its range). --announce 1 starts the level with what the game
// announces: the unlock message of its new towers and spells, or the banner
// with its name. In a window the battle then goes on in real time, with the
// remaining commands at their times.
#include "ViewMode.h"

#include "Core/Base/Random.h"
#include "Core/Base/StringConvert.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"
#include "TD/Battle/TDBattleData.h"
#include "TD/Battle/TDBattleListener.h"
#include "TD/Battle/TDMap.h"
#include "TD/Battle/TDResources.h"
#include "TD/Battle/TDSimulation.h"
#include "TD/Data/LocalStrings.h"
#include "TD/Screens/HUD.h"
#include "TD/View/TDFieldEffects.h"
#include "TD/View/TDFieldView.h"
#include "TD/View/TDSpritePictures.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The viewer moves into the data root before the mode reads its options: a
// relative command-file path means the caller's folder, taken at start-up.
const std::filesystem::path kCallerFolder = [] {
    std::error_code error;
    return std::filesystem::current_path(error);
}();

struct LevelOptions {
    int mode = 1;
    int episode = -1;
    int level = -1;
    std::string commands;   // text of the command file
    float time = 0.0f;
    bool debug[4] = {false, false, false, false};   // overlays 1 and 3
    std::vector<std::pair<float, float>> clicks;
    bool moved = false;
    std::pair<float, float> move;
    bool announce = false;
};



bool ParseNumber(const std::string& text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

bool ParsePoint(const std::string& text, std::pair<float, float>& out)
{
    const size_t comma = text.find(',');
    double x = 0.0, y = 0.0;
    if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), x) || !ParseNumber(text.substr(comma + 1), y))
        return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

bool ParseLevelOptions(const std::vector<std::string>& args, LevelOptions& out, std::string& error)
{
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& flag = args[i];
        const std::string& value = args[i + 1];
        double number = 0.0;
        const bool numeric = ParseNumber(value, number);
        if (flag == "--episode" && numeric && number >= 0) out.episode = static_cast<int>(number);
        else if (flag == "--level" && numeric && number >= 0) out.level = static_cast<int>(number);
        else if (flag == "--mode" && numeric && number >= 0 && number <= 3) out.mode = static_cast<int>(number);
        else if (flag == "--time" && numeric && number >= 0 && number <= 36000) out.time = static_cast<float>(number);
        else if (flag == "--debug" && (value == "1" || value == "3")) out.debug[value[0] - '0'] = true;
        else if (std::pair<float, float> point; flag == "--click" && ParsePoint(value, point)) out.clicks.push_back(point);
        else if (flag == "--move" && ParsePoint(value, out.move)) out.moved = true;
        else if (flag == "--announce" && value == "1") out.announce = true;
        else if (flag == "--commands") {
            const std::filesystem::path path = kCallerFolder / value;   // an absolute value stays as it is
            std::ifstream file(path, std::ios::binary);
            if (!file) {
                error = "cannot read the command file " + value;
                return false;
            }
            std::ostringstream text;
            text << file.rdbuf();
            out.commands = text.str();
        } else {
            error = "bad option " + flag + " " + value;
            return false;
        }
    }
    if (out.episode < 0 || out.level < 0) {
        error = "level needs --episode and --level";
        return false;
    }
    return true;
}

class LevelScene : public ViewScene {
public:
    explicit LevelScene(LevelOptions options) : mOptions(std::move(options)) {}

    KVResultEnum Load(render::Render& render) override
    {
        std::vector<std::string> errors;
        mCommands = ParseSimCommands(mOptions.commands, errors);
        for (const std::string& error : errors) std::fprintf(stderr, "view: command file %s\n", error.c_str());

        // The same data and start as `sim`, so the field shows the battle
        // `sim` plays.
        TDResources& sprites = TDResources::Instance();
        for (const char16_t* folder : {u"td/units/t1units", u"td/units/t2units", u"td/units/t3units",
                                       u"td/towers/artillery", u"td/towers/dart", u"td/towers/cannon",
                                       u"td/towers/support", u"td/data/ui_parts"})
            sprites.PreloadFolder(folder);
        mData.Load([&sprites](const TDProto& row) { return sprites.GetSpriteSet(row); });
        // The battlefield's particle effects come from the game's effect library.
        render::ParticleSystem& particles = render::ParticleSystem::Instance();
        particles.SetFolder("td/fx/");
        particles.LoadEffectLibrary("fx2.ptc", &render);
        mPictures = std::make_unique<TDSpritePictures>(render);
        mEffects = std::make_unique<TDFieldEffects>(*mPictures);
        SetRandomCounter(0);
        // Silent: the viewer shows the battle through the same listener as the game.
        mListener.AddObserver(mEffects.get());
        TDBattleServices services = mData.Services(nullptr, &mListener, [](const std::u16string& key) {
            return LocalStrings::Instance().Get(key);
        });
        if (mOptions.announce)
            services.newUnlocks = [this](const TDMap& map) {
                return mData.unlocks.NewUnlocks(map.episode, map.levelIndex, map.mode);
            };
        mMap = std::make_unique<TDMap>(std::move(services));
        mMap->spellRows = mData.spellRows;
        // The HUD over the field, as the player sees it, with the fonts of its counters and windows.
        for (const char16_t* path : {kHUDFontMain, kHUDFontLarge, u"td/data/fonts/main_32_2"}) {
            resource::ResourceHandle<render::BMFont> font = resource::ResourceManager::Instance().Get<render::BMFont>(path);
            if (!font) continue;
            font->SetRenderer(&render);
            if (!font->IsLoaded() && font->Load() != KV_OK)
                std::fprintf(stderr, "view: the font %s is missing\n", base::ConvertToNarrow(path).c_str());
            mFonts.push_back(std::move(font));
        }
        HUDServices hudServices;
        hudServices.render = &render;
        hudServices.localize = [](const std::u16string& key) { return LocalStrings::Instance().Get(key); };
        mMap->CreateHUD(hudServices);
        mMap->GetHUD()->showSecondWindow = [this](std::unique_ptr<HUDWindow> window) { mBanner = std::move(window); };
        if (!mMap->LoadLevel(mOptions.mode, mOptions.episode, mOptions.level)) {
            std::fprintf(stderr, "view: level %d of episode %d (mode %d) is missing or broken\n", mOptions.level,
                         mOptions.episode, mOptions.mode);
            return KV_FAIL;
        }
        mView = std::make_unique<TDFieldView>(render, *mMap, *mPictures, *mEffects);
        for (int flag : {1, 3}) mView->SetDebugFlag(flag, mOptions.debug[flag]);
        mView->StartLevel();
        for (int step = 0; mClock + kStep / 2 < mOptions.time; ++step) {
            // SDL turns SIGTERM and SIGINT into a quit request: a long
            // pre-play honours it once a second of frame time.
            if (step % 60 == 0 && SDL_QuitRequested()) {
                std::fprintf(stderr, "view: quit requested during the pre-play\n");
                return KV_FAIL;
            }
            Step(kStep);
        }
        for (const auto& [x, y] : mOptions.clicks) {
            mMap->OnMouseMove(x, y);
            mMap->OnMouseDown(x, y);
            mMap->OnClick(x, y);
            for (int step = 0; step < 15; ++step) Step(kStep);
        }
        if (mOptions.moved) mMap->OnMouseMove(mOptions.move.first, mOptions.move.second);
        std::printf("level %d of episode %d, mode %d, after %.2f s: %zu enemies, %zu towers, gold %d\n",
                    mOptions.level, mOptions.episode, mOptions.mode, mClock, mMap->units.size(),
                    mMap->towers.size(), mMap->economy.gold);
        return KV_OK;
    }

    void Update(float dt) override { Step(dt); }

    KVResultEnum Draw(render::Graphics& graphics) override
    {
        HUD* hud = mMap->GetHUD();
        KV_RETURN_IF_FAILED(mView->Draw(graphics, [hud](render::Graphics& g) {
            KV_RETURN_IF_FAILED(hud->Draw(g));
            return hud->DrawWindows(g, 0);
        }));
        KV_RETURN_IF_FAILED(hud->DrawWindows(graphics, 1));
        return mBanner ? mBanner->Draw(graphics) : KV_OK;
    }

private:
    // One battlefield frame: the commands that are due, the field, then the view.
    void Step(float dt)
    {
        for (; mNext < mCommands.size() && mCommands[mNext].time <= mClock; ++mNext) {
            std::string why;
            if (!ExecuteSimCommand(*mMap, mCommands[mNext], &why))
                std::fprintf(stderr, "view: command on line %d could not act: %s\n", mCommands[mNext].line, why.c_str());
        }
        mMap->Update(dt);
        mView->Update(dt);
        if (mBanner) {
            if (mBanner->alive) mBanner->Update(dt);
            else mBanner.reset();
        }
        mClock += dt;
    }

    LevelOptions mOptions;
    std::vector<TDSimCommand> mCommands;
    size_t mNext = 0;
    float mClock = 0.0f;
    TDBattleData mData;
    std::vector<resource::ResourceHandle<render::BMFont>> mFonts;   // the screens' fonts, held loaded
    std::unique_ptr<TDSpritePictures> mPictures;
    std::unique_ptr<TDFieldEffects> mEffects;
    TDBattleListener mListener;
    std::unique_ptr<TDMap> mMap;
    std::unique_ptr<TDFieldView> mView;
    std::unique_ptr<HUDWindow> mBanner;   // the game window's second slot
};

const ViewMode kLevelMode(
    "level",
    "a level in play: level --episode E --level L [--mode M] [--commands FILE] [--time S] [--debug 1|3] "
    "[--click X,Y]... [--move X,Y] [--announce 1]",
    [](const std::u16string& path) { return path == u"level"; },
    [](const std::u16string&, const std::vector<std::string>& options, std::string& error) -> std::unique_ptr<ViewScene> {
        LevelOptions parsed;
        if (!ParseLevelOptions(options, parsed, error)) return nullptr;
        return std::make_unique<LevelScene>(std::move(parsed));
    });

} // namespace
