#pragma once
#include "Core/Widget/ButtonListener.h"
#include "Core/Widget/SliderListener.h"
#include "TD/Screens/GalloxDialog.h"

#include <functional>

class GalloxButton;
class GalloxSlider;
class GalloxSwitchButton;
class TDProfile;

// What the options dialog changes outside itself.
struct OptionsHooks {
    TDProfile* profile = nullptr;   // volumes are stored here (none: not stored)
    std::function<bool()> isWindowed;
    // Whether the windowed frame fits the screen.
    std::function<bool()> windowFits;
    std::function<void()> switchScreenMode;
    std::function<void()> enableCheatKeys;
    // Closes nothing itself: opens the profile-reset question.
    std::function<void()> confirmProfileReset;
    // An informing message box with the localized text of the key.
    std::function<void(const std::u16string& key)> showMessage;
};

// The options dialog (layout "td/options"): music and sound volume sliders
// with -/+ steps of a quarter, the window and full-screen switches (the mode
// in force is the inactive one), a profile reset, "menu" and "ok" to close.
// Volumes take effect and are stored at once.
class OptionsDialog : public GalloxDialog, public widget::ButtonListener, public widget::SliderListener {
public:
    static constexpr const char16_t* kLayout = u"td/options";
    static constexpr float kVolumeStep = 0.25f;

    OptionsDialog(const HUDServices& services, OptionsHooks hooks);

    KVResultEnum Build() override;
    // Follows the screen mode (it changes between frames, also by Alt+Enter).
    KVResultEnum OnUpdate(float dt) override;
    KVResultEnum OnClick(widget::Button* button) override;
    using widget::SliderListener::OnValueChanging;
    KVResultEnum OnValueChanging(widget::Slider* slider, float value) override;

    GalloxSlider* MusicSlider() const { return mMusic; }
    GalloxSlider* SoundSlider() const { return mSound; }
    GalloxSwitchButton* WindowSwitch() const { return mWindow; }
    GalloxSwitchButton* FullScreenSwitch() const { return mFullScreen; }
    GalloxButton* MusicDown() const { return mMusicDec; }
    GalloxButton* MusicUp() const { return mMusicInc; }
    GalloxButton* SoundDown() const { return mSoundDec; }
    GalloxButton* SoundUp() const { return mSoundInc; }

private:
    KVResultEnum BuildSliders();
    KVResultEnum BuildSwitches();
    GalloxSlider* AddSlider(const std::u16string& folder, const std::u16string& name);
    // The switch of the mode in force inactive, the other active.
    void ShowScreenMode();
    void SwitchScreenMode();

    OptionsHooks mHooks;
    GalloxSlider* mMusic = nullptr;
    GalloxSlider* mSound = nullptr;
    GalloxButton* mMenu = nullptr;
    GalloxButton* mOk = nullptr;
    GalloxButton* mCheat = nullptr;
    GalloxButton* mReset = nullptr;
    GalloxButton* mMusicDec = nullptr;
    GalloxButton* mMusicInc = nullptr;
    GalloxButton* mSoundDec = nullptr;
    GalloxButton* mSoundInc = nullptr;
    GalloxSwitchButton* mWindow = nullptr;
    GalloxSwitchButton* mFullScreen = nullptr;
};
