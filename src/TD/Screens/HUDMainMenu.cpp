/*
 * Builds the main menu: it starts the menu music, loads the menu layout with its buttons, and adds
 * one looping particle emitter for each entry of the effect table. Refresh writes the greeting
 * from the selected profile name, or from the localized unnamed-player text. Update and Draw run
 * the emitters alongside the inherited buttons. ButtonAt turns the greeting strip into a "profile"
 * command before the menu buttons are hit-tested.
 */
#include "TD/Screens/HUDMainMenu.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleSystem.h"
#include "TD/Progress/TDProfile.h"

#include <algorithm>

namespace {

// One particle effect: the emitter name and the point it is placed at.
struct Effect {
    const char* name;
    float x, y;
};
constexpr Effect kEffects[] = {{"fog_01", 401, 263}, {"blik_1", 335, 28}, {"blik_2", 509, 100}, {"blik_4", 366, 640}};

// Vertical band of the greeting strip; both ends count as inside.
constexpr float kGreetingTop = 721.0f, kGreetingBottom = 1023.0f;

} // namespace

bool HUDMainMenu::HasNamedProfile(const TDProfile* profile)
{
    if (!profile) return false;
    const auto& names = profile->GetProfileNames();
    const std::u16string& selected = profile->GetSelectedProfileName();
    // A selection counts only if it is non-empty and appears in the name list; otherwise the
    // greeting falls back to the unnamed player.
    return !selected.empty() && std::find(names.begin(), names.end(), selected) != names.end();
}

HUDMainMenu::HUDMainMenu(const HUDServices& services, TDProfile* profile) : HUDMenuWindow(services), mProfile(profile)
{
    Services().PlayMusic(kMusic);
    LoadMenuLayout(kLayout);
    for (const Effect& effect : kEffects) {
        std::unique_ptr<render::ParticleEmitter> emitter = render::ParticleSystem::Instance().CreateEmitter(effect.name);
        // An effect the particle system does not create is skipped, so mEmitters may hold fewer
        // entries than kEffects.
        if (!emitter) continue;
        emitter->SetPosition(effect.x, effect.y);
        emitter->SetLoopMode(2);
        emitter->SetState(render::ParticleEmitter::Playing);
        mEmitters.push_back(std::move(emitter));
    }
    SetFont(HUDFont(kHUDFontMain));
    Refresh();
}

void HUDMainMenu::Refresh()
{
    const std::u16string name =
        HasNamedProfile(mProfile) ? mProfile->GetSelectedProfileName() : Services().Localize(u"unnamed_player");
    SetText("greet", Services().Localize(u"greet_1") + name + Services().Localize(u"greet_2"));
}

void HUDMainMenu::Update(float dt)
{
    HUDMenuWindow::Update(dt);
    for (const auto& emitter : mEmitters) emitter->Update(dt);
}

KVResultEnum HUDMainMenu::Draw(render::Graphics& graphics)
{
    // The effects drift over the picture, under the buttons.
    KV_RETURN_IF_FAILED(HUDWindow::Draw(graphics));
    // HUDMenuWindow::Draw is bypassed so the particles land between the layout and the buttons;
    // calling it instead would draw the buttons under the effects.
    for (const auto& emitter : mEmitters) KV_RETURN_IF_FAILED(graphics.DrawParticles(emitter.get()).Finish());
    graphics.SetColour(1, 1, 1, 1);
    for (const auto& button : MenuButtons()) KV_RETURN_IF_FAILED(button->Draw(graphics));
    return KV_OK;
}

std::string HUDMainMenu::ButtonAt(float x, float y)
{
    // Checked before the menu buttons, so any point in the band answers "profile" even over a
    // button, and without the click sound HUDMenuWindow::ButtonAt plays.
    if (y >= kGreetingTop && y <= kGreetingBottom) return "profile";
    return HUDMenuWindow::ButtonAt(x, y);
}
