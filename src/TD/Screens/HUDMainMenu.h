#pragma once
#include "Core/Render/ParticleEmitter.h"
#include "TD/Screens/HUDMenuWindow.h"

#include <memory>
#include <vector>

class TDProfile;

// The main menu: play, shop, options, quit, and the greeting strip at the
// bottom that leads to the profile list. Four looping effects drift over it.
class HUDMainMenu : public HUDMenuWindow {
public:
    static constexpr const char16_t* kLayout = u"td/main_menu";
    static constexpr const char16_t* kMusic = u"td/data/music/main_menu.ogg";

    // Starts the menu music; `profile` (may be null) names the player greeted.
    HUDMainMenu(const HUDServices& services, TDProfile* profile);

    // The greeting: "Welcome, <name>!" or the unnamed player's.
    void Refresh() override;
    void Update(float dt) override;
    KVResultEnum Draw(render::Graphics& graphics) override;
    // The greeting strip (y from 721 to 1023) answers "profile", silently.
    std::string ButtonAt(float x, float y) override;

    // Whether a profile of the player's own (not the placeholder) is selected.
    static bool HasNamedProfile(const TDProfile* profile);

private:
    TDProfile* mProfile;
    std::vector<std::unique_ptr<render::ParticleEmitter>> mEmitters;
};
