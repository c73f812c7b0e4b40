/*
 * Builds the options dialog from its layout and acts on its controls, with the dialog as click
 * listener for every button and switch and as slider listener for both sliders. Build opens the
 * layout first, then adds the decoration pictures, the texts, the close, cheat and reset buttons,
 * the sliders with their step buttons and the two switches, and finally loads the volumes. A
 * slider change goes through OnValueChanging to the mixer and to the profile. Each effect outside
 * the dialog goes through an OptionsHooks member, and an empty hook is skipped. The switches
 * follow the screen mode on every update.
 */
#include "TD/Screens/OptionsDialog.h"

#include "Core/Base/Log.h"
#include "Core/File/Layout/ImageContainer.h"
#include "Core/Sound/SoundSystem.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Screens/GalloxButton.h"
#include "TD/Screens/GalloxSlider.h"
#include "TD/Screens/GalloxSwitchButton.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char16_t* kTitleFont = u"td/data/fonts/main_80";
constexpr const char16_t* kHeadingFont = u"td/data/fonts/main_42_2";
constexpr const char16_t* kSwitchFont = u"td/data/fonts/main_42_3";
constexpr const char16_t* kShadow = u"buttons/menu/menu_sh";
// Switch labels sit on the switch; the window one has a smaller second line.
constexpr float kSwitchLabelWidth = 200.0f, kSwitchLabelHeight = 40.0f;

} // namespace

OptionsDialog::OptionsDialog(const HUDServices& services, OptionsHooks hooks)
    : GalloxDialog(u"OptionsDialog", services), mHooks(std::move(hooks))
{
}

// Creates the back picture, then the slider from its frame, handle and bar pictures. Returns null
// if either step fails. The dialog keeps ownership through Adopt, and the caller gets only a raw
// pointer.
GalloxSlider* OptionsDialog::AddSlider(const std::u16string& folder, const std::u16string& name)
{
    // The back picture swallows every click around the slider.
    if (CreateImage(folder + u"/" + name + u"_back", gui::GameControlHelper::HitTrap, nullptr, nullptr) != KV_OK)
        return nullptr;
    auto slider = std::make_unique<GalloxSlider>();
    if (slider->Build(Services().render, GetFolder(), folder + u"/" + name + u"_frame",
                      folder + u"/" + name + u"_begunok", folder + u"/" + name + u"_bar") != KV_OK)
        return nullptr;
    // Volumes run from 0 to 1.
    slider->SetLimits(0, 100, 1.0f);
    slider->SetSliderListener(this);
    return Adopt(std::move(slider));
}

KVResultEnum OptionsDialog::BuildSliders()
{
    // Both sliders are attempted before the check, and a null from either one fails the whole
    // build.
    mSound = AddSlider(u"main_options/sound", u"sound");
    mMusic = AddSlider(u"main_options/music", u"music");
    if (!mSound || !mMusic) return KV_FAIL;
    // Pairs each step-button folder with the member it fills, so the four buttons are built in one
    // loop. A failure returns at once and leaves the later members null.
    struct Step {
        const char16_t* folder;
        GalloxButton** button;
    } const steps[] = {{u"buttons/music_dec", &mMusicDec},
                       {u"buttons/music_inc", &mMusicInc},
                       {u"buttons/sound_dec", &mSoundDec},
                       {u"buttons/sound_inc", &mSoundInc}};
    for (const Step& step : steps) {
        // A std::u16string is needed so that + joins the folder with the suffixes, since two raw
        // char16_t pointers cannot be added.
        const std::u16string folder = step.folder;
        *step.button = AddButton(folder + u"/b_in", folder + u"/b_ac", kShadow);
        if (!*step.button) return KV_FAIL;
        (*step.button)->SetClickListener(this);
    }
    return KV_OK;
}

KVResultEnum OptionsDialog::BuildSwitches()
{
    auto window = std::make_unique<GalloxSwitchButton>();
    KV_RETURN_IF_FAILED(window->Build(Services().render, GetFolder(), u"main_options/window/window_in",
                                      u"main_options/window/window_nonselected", u"main_options/window/window_ac",
                                      u"main_options/window/window_sh"));
    // The window switch carries two labels, the caption and a second line. The full-screen switch
    // carries one.
    window->AddLabel(Services().Localize(u"options_caption"), HUDFont(kSwitchFont), -10, 1, kSwitchLabelWidth,
                     kSwitchLabelHeight);
    window->AddLabel(Services().Localize(u"options_window_add"), HUDFont(kSwitchFont), 18, 0.6f, kSwitchLabelWidth,
                     kSwitchLabelHeight);
    window->SetClickListener(this);
    mWindow = Adopt(std::move(window));

    auto full = std::make_unique<GalloxSwitchButton>();
    KV_RETURN_IF_FAILED(full->Build(Services().render, GetFolder(), u"main_options/fullscreen/main_menu_in",
                                    u"main_options/fullscreen/fullscreen_nonselected",
                                    u"main_options/fullscreen/fullscreen_ac", u"main_options/fullscreen/main_menu_sh"));
    full->AddLabel(Services().Localize(u"options_fs"), HUDFont(kSwitchFont), 0, 1, kSwitchLabelWidth,
                   kSwitchLabelHeight);
    full->SetClickListener(this);
    mFullScreen = Adopt(std::move(full));
    return KV_OK;
}

KVResultEnum OptionsDialog::Build()
{
    // Every later lookup goes through GetFolder(), so nothing can be built until the layout opens.
    KV_RETURN_IF_FAILED(OpenLayout(kLayout));
    // The panel and the title picture are decoration: the dialog works without them.
    for (const char16_t* picture : {u"back", u"title"})
        if (GetFolder()->FindImage(picture) &&
            CreateImage(picture, gui::GameControlHelper::HitNone, nullptr, nullptr) != KV_OK)
            KV_LOG(u"Options: the picture '%s' cannot be shown\n") << std::u16string(picture);
    // The || chain stops at the first text that cannot be added.
    if (!AddText(u"main_options/options_title", Services().Localize(u"options_OptionsTitle"), kTitleFont) ||
        !AddText(u"main_options/sounds_and_music", Services().Localize(u"options_OptionsSounds"), kHeadingFont) ||
        !AddText(u"main_options/game_type", Services().Localize(u"options_OptionsGameType"), kHeadingFont) ||
        !AddText(u"main_options/window_type", Services().Localize(u"options_OptionsWindowType"), kHeadingFont))
        return KV_FAIL;

    // All four buttons are attempted before the null check, so one failure does not stop the
    // others being built.
    mMenu = AddButton(u"buttons/menu/menu_in", u"buttons/menu/menu_ac", kShadow);
    mOk = AddButton(u"buttons/close/ok_in", u"buttons/close/ok_ac", kShadow);
    mCheat = AddButton(u"buttons/cheat/cheat_in", u"buttons/cheat/cheat_ac", kShadow);
    mReset = AddButton(u"buttons/reset/reset_in", u"buttons/reset/reset_ac", kShadow);
    if (!mMenu || !mOk || !mCheat || !mReset) return KV_FAIL;
    for (GalloxButton* button : {mMenu, mOk, mCheat, mReset}) button->SetClickListener(this);
    mMenu->AddLabel(Services().Localize(u"options_OptionsMenu"), HUDFont(kSwitchFont), 0, 1, 180, 44);
    mReset->AddLabel(Services().Localize(u"options_OptionsReset"), HUDFont(kSwitchFont), 0, 1, 180, 40);
    mCheat->AddLabel(Services().Localize(u"options_OptionsCheat"), HUDFont(kSwitchFont), 0, 1, 180, 40);
    if (!AddText(u"buttons/close/close_caption", Services().Localize(u"options_OptionsOk"), kTitleFont))
        return KV_FAIL;

    KV_RETURN_IF_FAILED(BuildSliders());
    KV_RETURN_IF_FAILED(BuildSwitches());

    // The stored volumes are the ones in force; the sliders show them.
    SoundSystem& sound = SoundSystem::Instance();
    // The profile's volumes are pushed into the mixer first, and the sliders then read the mixer.
    // Without a profile, the sliders show whatever the mixer already holds.
    if (mHooks.profile) {
        sound.SetMusicVolume(mHooks.profile->GetMusicVolume());
        sound.SetSoundVolume(mHooks.profile->GetSoundVolume());
    }
    mSound->SetValue(sound.GetSoundVolume());
    mMusic->SetValue(sound.GetMusicVolume());
    // Sets the first switch states, since OnUpdate has not run yet.
    ShowScreenMode();
    return KV_OK;
}

void OptionsDialog::ShowScreenMode()
{
    if (!mWindow || !mFullScreen) return;
    // A missing isWindowed hook counts as windowed. When windowed, the window switch is inactive
    // and the full-screen switch active.
    const bool windowed = !mHooks.isWindowed || mHooks.isWindowed();
    mWindow->SetInactive(windowed);
    mFullScreen->SetInactive(!windowed);
}

KVResultEnum OptionsDialog::OnUpdate(float)
{
    // Polled every frame because the mode can change without the dialog's switches.
    ShowScreenMode();
    return KV_OK;
}

void OptionsDialog::SwitchScreenMode()
{
    // Without the hook nothing changes, but the switches are shown again at once rather than on
    // the next update.
    if (mHooks.switchScreenMode) mHooks.switchScreenMode();
    ShowScreenMode();
}

KVResultEnum OptionsDialog::OnClick(widget::Button* button)
{
    // A disabled dialog ignores clicks and plays no sound.
    if (IsDisabled()) return KV_OK;
    Services().PlaySound("simple");
    SoundSystem& sound = SoundSystem::Instance();
    // Steps from the mixer's current volume and clamps the result. For example, music at 0.9 plus
    // 0.25 gives 1.15, which is held to 1.0, and 0.1 minus 0.25 is held to 0.
    auto step = [](GalloxSlider* slider, float volume, float by) {
        slider->SetValue(std::clamp(volume + by, 0.0f, 1.0f));
    };
    // The members are upcast so that each comparison is between widget::Button pointers.
    if (button == static_cast<widget::Button*>(mMenu) || button == static_cast<widget::Button*>(mOk)) {
        CloseDialog();
    } else if (button == static_cast<widget::Button*>(mCheat)) {
        if (mHooks.enableCheatKeys) mHooks.enableCheatKeys();
    } else if (button == static_cast<widget::Button*>(mReset)) {
        // Closing may delete the dialog at once: the hook is taken first.
        const std::function<void()> confirmReset = mHooks.confirmProfileReset;
        // The copied std::function stays callable after the dialog is gone.
        CloseDialog();
        if (confirmReset) confirmReset();
    } else if (button == static_cast<widget::Button*>(mMusicDec)) {
        step(mMusic, sound.GetMusicVolume(), -kVolumeStep);
    } else if (button == static_cast<widget::Button*>(mMusicInc)) {
        step(mMusic, sound.GetMusicVolume(), kVolumeStep);
    } else if (button == static_cast<widget::Button*>(mSoundDec)) {
        step(mSound, sound.GetSoundVolume(), -kVolumeStep);
    } else if (button == static_cast<widget::Button*>(mSoundInc)) {
        step(mSound, sound.GetSoundVolume(), kVolumeStep);
    } else if (button == static_cast<widget::Button*>(mWindow)) {
        // Without a windowFits hook the switch is always allowed. When the hook reports false,
        // only the message key is shown and the mode stays as it is.
        if (mHooks.windowFits && !mHooks.windowFits()) {
            if (mHooks.showMessage) mHooks.showMessage(u"IllegalResolutionMessage");
        } else {
            SwitchScreenMode();
        }
    } else if (button == static_cast<widget::Button*>(mFullScreen)) {
        // Going to full screen needs no fit check.
        SwitchScreenMode();
    }
    return KV_OK;
}

// For example, 1.3 becomes 1.0, -0.2 becomes 0, and NaN becomes 0.
KVResultEnum OptionsDialog::OnValueChanging(widget::Slider* slider, float value)
{
    // Only finite volumes in [0, 1] reach the mixer and the profile.
    const float volume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    SoundSystem& sound = SoundSystem::Instance();
    // Sliders other than these two are ignored.
    if (slider == static_cast<widget::Slider*>(mMusic)) {
        sound.SetMusicVolume(volume);
        if (mHooks.profile) mHooks.profile->SetMusicVolume(volume);
    } else if (slider == static_cast<widget::Slider*>(mSound)) {
        sound.SetSoundVolume(volume);
        if (mHooks.profile) mHooks.profile->SetSoundVolume(volume);
    }
    return KV_OK;
}
