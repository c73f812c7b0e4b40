// The skinned controls and the two widget dialogs, built from small layouts
// of solid pictures written for each test.
#include "../../Core/Render/TestSupport.h"

#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/File/Layout/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Sound/SoundSystem.h"
#include "Core/Widget/FrameManager.h"
#include "TD/Progress/Profiles.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Screens/GalloxButton.h"
#include "TD/Screens/GalloxSlider.h"
#include "TD/Screens/GalloxSwitchButton.h"
#include "TD/Screens/OptionsDialog.h"
#include "TD/Screens/TMessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// One picture of a layout: its name is also the picture's path under the layout folder and may
// hold slashes, as in "button/b1_ok/label"; x, y, w and h go to the layer's position and size.
struct Entry {
    std::string name;
    int x, y, w, h;
};

// A data root of layouts whose entries are opaque pictures of their size.
class GalloxTest : public ::testing::Test {
protected:
    // Each test gets its own folder under the temp directory, named after the test, so tests never
    // read each other's files; the folder is removed first to clear anything a failed earlier run
    // left behind.
    void SetUp() override
    {
        oldCwd = std::filesystem::current_path();
        root = std::filesystem::temp_directory_path() /
               (std::string("kv_gallox_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        // The FileManager's directory is set with a trailing slash, and the test stops at once if
        // it returns anything but 0, since every later Open reads relative to it.
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(base::ConvertToWide(root.string() + "/")), 0);
    }
    void TearDown() override
    {
        // The opened containers are released before the directory is changed back and their files
        // are deleted.
        folders.clear();
        file::FileManager::Instance().SetCurrentDirectory(base::ConvertToWide(oldCwd.string() + "/"));
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(root, ignored);
    }

    // Writes folder/layers.xml with one Layer element per entry, plus a PNG per entry of exactly w
    // by h pixels, every pixel the same value.
    void WriteLayout(const std::string& folder, const std::vector<Entry>& entries)
    {
        std::string xml = "<Layers>";
        for (const Entry& e : entries) {
            xml += "<Layer name=\"" + e.name + "\" x=\"" + std::to_string(e.x) + "\" y=\"" + std::to_string(e.y) +
                   "\" width=\"" + std::to_string(e.w) + "\" height=\"" + std::to_string(e.h) + "\"/>";
            const std::filesystem::path png = root / folder / (e.name + ".png");
            // Names with slashes need their subfolders made before the picture can be written.
            std::filesystem::create_directories(png.parent_path());
            const std::vector<uint8_t> bytes =
                test::MakePng(e.w, e.h, std::vector<uint32_t>(size_t(e.w) * e.h, 0xFF806040));
            // The temporary stream is flushed and closed at the end of this statement, before the
            // layout is read.
            std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        // The folder is also made here, so an empty entry list still gets a layers.xml.
        std::filesystem::create_directories(root / folder);
        std::ofstream(root / folder / "layers.xml") << xml << "</Layers>";
    }
    // Opens a layout folder relative to the FileManager's directory. The fixture keeps ownership
    // in folders, so the returned pointer stays valid until TearDown; a growing vector moves only
    // the unique_ptrs, not the containers.
    file::ImageContainer* Open(const std::string& folder)
    {
        folders.emplace_back(file::OpenImageContainer(file::FileManager::Instance(), base::ConvertToWide(folder)));
        return folders.back().get();
    }

    std::filesystem::path oldCwd, root;
    render::RenderNull render;
    std::vector<std::unique_ptr<file::ImageContainer>> folders;
};

TEST_F(GalloxTest, SliderValueFollowsTheKnobAndClicksSlideItEased)
{
    // Knob 30 wide on a 420-wide bar at x 110: travel from 125 to 513.
    WriteLayout("s", {{"frame", 100, 100, 440, 40}, {"bar", 110, 110, 420, 20}, {"knob", 110, 96, 30, 48}});
    // The bar runs from x 110 to 530. MinX is 110 + 15, half the knob, and MaxX is 513, so the
    // travel is 388 pixels.
    GalloxSlider slider;
    ASSERT_EQ(slider.Build(&render, Open("s"), u"frame", u"knob", u"bar"), KV_OK);
    // The values checked below are fractions of the travel: GetValue is 0 at MinX and 1 at MaxX.
    slider.SetLimits(0, 100, 1.0f);
    EXPECT_FLOAT_EQ(slider.MinX(), 125.0f);
    EXPECT_FLOAT_EQ(slider.MaxX(), 513.0f);

    slider.SetValue(0.5f);
    // 125 + 0.5 * 388 = 319. The visible bar reaches from its left edge to the knob's x: 319 - 110
    // = 209.
    EXPECT_FLOAT_EQ(slider.KnobX(), 319.0f);
    EXPECT_FLOAT_EQ(slider.BarVisibleWidth(), 209.0f);

    // A click 300 pixels right of the knob slides it there in 1.5 s, eased.
    slider.SetValue(0.0f);
    // Starting from 125, a press at 425 is a 300-pixel slide, and it takes 1.5 s.
    slider.PressAt(425.0f, false);
    EXPECT_TRUE(slider.IsSliding());
    EXPECT_FLOAT_EQ(slider.SlideDuration(), 1.5f);
    slider.Advance(0.375f);
    // 0.375 s is a quarter of 1.5 s, so the cosine ease gives 125 + 300 * (0.5 - 0.5 * cos(pi /
    // 4)), about 168.9 and short of the linear 200.
    EXPECT_NEAR(slider.KnobX(), 125.0f + 300.0f * (0.5f - 0.5f * std::cos(3.14159265f * 0.25f)), 0.01f);
    slider.Advance(0.375f);
    // At half time cos(pi / 2) is 0, so the knob is at exactly half the distance: 125 + 150 = 275,
    // a value of 150 / 388.
    EXPECT_NEAR(slider.KnobX(), 275.0f, 0.01f);
    EXPECT_NEAR(slider.GetValue(), 150.0f / 388.0f, 1e-5f);
    // A step past the end lands exactly on the target, 425, and ends the slide; the value is 300 /
    // 388.
    slider.Advance(1.0f);
    EXPECT_FALSE(slider.IsSliding());
    EXPECT_FLOAT_EQ(slider.KnobX(), 425.0f);
    EXPECT_NEAR(slider.GetValue(), 300.0f / 388.0f, 1e-5f);

    // A click where the knob already is: no slide of zero length, the value stays finite.
    slider.PressAt(425.0f, false);
    // The knob is already at 425, so there is zero distance and zero duration; no slide starts,
    // and the value stays where it was.
    EXPECT_FALSE(slider.IsSliding());
    slider.Advance(0.1f);
    EXPECT_TRUE(std::isfinite(slider.GetValue()));
    EXPECT_NEAR(slider.GetValue(), 300.0f / 388.0f, 1e-5f);

    // Clicks beyond the ends slide to the ends.
    slider.PressAt(2000.0f, false);
    // The press target 2000 is clamped to MaxX 513, and 10 s is far past any slide time.
    slider.Advance(10.0f);
    EXPECT_FLOAT_EQ(slider.KnobX(), 513.0f);
    EXPECT_FLOAT_EQ(slider.GetValue(), 1.0f);

    // Dragging keeps the grab offset and the ends; the knob shrinks while held.
    slider.PressAt(510.0f, true);
    slider.DragTo(200.0f);
    EXPECT_FLOAT_EQ(slider.KnobX(), 203.0f);
    // -500 + 3 is clamped to MinX 125, a value of 0.
    slider.DragTo(-500.0f);
    EXPECT_FLOAT_EQ(slider.KnobX(), 125.0f);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.0f);
    // 0.05 s brings the press fade to 0.5, so it rises at 10 per second.
    slider.Advance(0.05f);
    EXPECT_FLOAT_EQ(slider.PressFade(), 0.5f);
    slider.Release();
    EXPECT_FALSE(slider.IsDragging());
    // After the release the fade falls at the same rate: 0.5 - 10 * 0.1 = 0.
    slider.Advance(0.1f);
    EXPECT_FLOAT_EQ(slider.PressFade(), 0.0f);
}

TEST_F(GalloxTest, SliderWithoutTravelIsRefused)
{
    // Knob 30 on a 30-wide bar: min x 125, max x 123.
    WriteLayout("s", {{"frame", 100, 100, 60, 40}, {"bar", 110, 110, 30, 20}, {"knob", 110, 96, 30, 48}});
    GalloxSlider slider;
    // The bar is as wide as the knob, so MaxX 123 is below MinX 125 and Build fails. The second
    // slider fails because its layout has no "none" knob.
    EXPECT_NE(slider.Build(&render, Open("s"), u"frame", u"knob", u"bar"), KV_OK);
    GalloxSlider missing;
    EXPECT_NE(missing.Build(&render, Open("s"), u"frame", u"none", u"bar"), KV_OK);
}

TEST_F(GalloxTest, ButtonFadesAndShrinksWhenPressed)
{
    // Both pictures cover x 200 to 300 and y 100 to 140, so their centre is (250, 120).
    WriteLayout("b", {{"in", 200, 100, 100, 40}, {"ac", 200, 100, 100, 40}});
    GalloxButton button;
    // The layout has no "none" picture, and Build still succeeds.
    ASSERT_EQ(button.Build(&render, Open("b"), u"in", u"ac", u"none"), KV_OK);
    // The control's origin is the picture's centre, so it scales in place.
    EXPECT_FLOAT_EQ(button.position.x, 250.0f);
    EXPECT_FLOAT_EQ(button.position.y, 120.0f);
    EXPECT_TRUE(button.NormalPicture()->visible);
    EXPECT_FALSE(button.HighlightedPicture()->visible);

    // Hovering swaps which picture is visible at once; only the opacity fades.
    button.OnHover(&button, true);
    EXPECT_FALSE(button.NormalPicture()->visible);
    EXPECT_TRUE(button.HighlightedPicture()->visible);
    // 0.1 s brings the hover fade to 0.3, so it rises at 3 per second, and the highlighted
    // picture's opacity follows it. Hover alone leaves the button's scale at 1.
    button.OnUpdate(0.1f);
    EXPECT_NEAR(button.HoverFade(), 0.3f, 1e-6f);
    EXPECT_NEAR(button.HighlightedPicture()->opacity, 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(button.scale.x, 1.0f);

    layer::Point3 at;
    // Mouse button 1 down: the press fade rises at 5 per second, 0.5 after 0.1 s, and the scale is
    // 1 - 0.05 * 0.5 = 0.975.
    button.OnWidgetMouseDown(&button, at, 1);
    button.OnUpdate(0.1f);
    EXPECT_NEAR(button.PressFade(), 0.5f, 1e-6f);
    EXPECT_NEAR(button.scale.x, 0.975f, 1e-6f);
    // After a further second both fades are clamped at 1, so the scale settles at 0.95.
    button.OnUpdate(1.0f);
    EXPECT_FLOAT_EQ(button.HoverFade(), 1.0f);
    EXPECT_NEAR(button.scale.x, 0.95f, 1e-6f);
    // Above 0.9 the normal picture fades out with the rising highlight.
    EXPECT_NEAR(button.NormalPicture()->opacity, 0.0f, 1e-6f);
}

TEST_F(GalloxTest, InactiveSwitchFadesAndTakesNoClicks)
{
    WriteLayout("w", {{"in", 200, 100, 100, 40}, {"off", 200, 100, 100, 40}, {"ac", 200, 100, 100, 40}});
    GalloxSwitchButton button;
    // Four picture names; the fourth is empty.
    ASSERT_EQ(button.Build(&render, Open("w"), u"in", u"off", u"ac", u""), KV_OK);
    // The normal picture gets a hit-test listener that is not the switch itself.
    EXPECT_NE(button.NormalPicture()->GetListener(), nullptr);
    EXPECT_NE(button.NormalPicture()->GetListener(), static_cast<layer::HitTestListener*>(&button));
    EXPECT_TRUE(button.InactivePicture()->hitTestable);

    // Going inactive turns off hit testing on the inactive and highlighted pictures at once, so
    // the switch takes no clicks even while it fades.
    button.SetInactive(true);
    EXPECT_FALSE(button.InactivePicture()->hitTestable);
    EXPECT_FALSE(button.HighlightedPicture()->hitTestable);
    // The inactive fade is fast: 0.01 s already gives 0.5 opacity, and a full second reaches 1
    // while the normal picture drops to 0.
    button.OnUpdate(0.01f);
    EXPECT_NEAR(button.InactivePicture()->opacity, 0.5f, 1e-5f);
    button.OnUpdate(1.0f);
    EXPECT_FLOAT_EQ(button.InactivePicture()->opacity, 1.0f);
    EXPECT_FLOAT_EQ(button.NormalPicture()->opacity, 0.0f);

    button.SetInactive(false);
    EXPECT_TRUE(button.HighlightedPicture()->hitTestable);
    // A hovered switch grows by up to 10 %.
    button.OnHover(&button, true);
    button.OnUpdate(1.0f);
    EXPECT_NEAR(button.scale.x, 1.1f, 1e-6f);
}

// Adds the HUD services and the frame manager that the dialogs are shown in.
class GalloxDialogTest : public GalloxTest {
protected:
    void WriteMessageLayout()
    {
        // The message box layout: a background, the shared normal and lit button pictures at the
        // origin, a label area for each of the two buttons, and the message text area.
        WriteLayout("td/data/mm", {{"back", 192, 174, 640, 420},
                                   {"button/b1_normal", 0, 0, 220, 72},
                                   {"button/b1_over", 0, 0, 220, 72},
                                   {"button/b1_ok/label", 290, 507, 200, 56},
                                   {"button/b1_cancel/label", 542, 507, 200, 56},
                                   {"text/message", 242, 294, 540, 170}});
    }
    HUDServices services;
    widget::FrameManager manager;
};

TEST_F(GalloxDialogTest, MessageBoxHasOneButtonOrAsksAndConfirmsItsCommand)
{
    WriteMessageLayout();
    services.render = &render;
    std::vector<std::u16string> confirmed;
    auto record = [&confirmed](const std::u16string& command) { confirmed.push_back(command); };

    // The command is empty, so this is a notice with only a confirm button, placed at kSingleX,
    // and confirming it records nothing.
    auto* notice = new TMessageBox(services, u"profile_corrupt", u"", record);
    ASSERT_EQ(notice->Build(), KV_OK);
    notice->Show(manager);
    EXPECT_FALSE(notice->IsDisabled());
    ASSERT_NE(notice->ConfirmButton(), nullptr);
    EXPECT_EQ(notice->CancelButton(), nullptr);
    EXPECT_FLOAT_EQ(notice->ConfirmButton()->position.x, TMessageBox::kSingleX);
    EXPECT_FLOAT_EQ(notice->ConfirmButton()->position.y, TMessageBox::kButtonY);
    notice->ConfirmButton()->Click();
    EXPECT_TRUE(confirmed.empty());
    // The box is gone from the manager's frames after this update.
    manager.OnUpdate(0.0f);
    EXPECT_TRUE(manager.GetFrames().empty());

    // Cancel is tried first, then confirm. Only a confirm passes the command to the callback, so
    // "restart" is recorded once.
    for (const bool confirm : {false, true}) {
        auto* question = new TMessageBox(services, u"progress_confirm_text", u"restart", record);
        ASSERT_EQ(question->Build(), KV_OK);
        question->Show(manager);
        ASSERT_NE(question->CancelButton(), nullptr);
        EXPECT_FLOAT_EQ(question->ConfirmButton()->position.x, TMessageBox::kConfirmX);
        EXPECT_FLOAT_EQ(question->CancelButton()->position.x, TMessageBox::kCancelX);
        (confirm ? question->ConfirmButton() : question->CancelButton())->Click();
        manager.OnUpdate(0.0f);
        EXPECT_TRUE(manager.GetFrames().empty());
    }
    EXPECT_EQ(confirmed, std::vector<std::u16string>{u"restart"});

    // Without its layout the box is not shown.
    std::filesystem::remove_all(root / "td/data/mm");
    // With the layout folder deleted, Build fails, Open returns false, and no frame is added.
    EXPECT_FALSE(GalloxDialog::Open(std::make_unique<TMessageBox>(services, u"x", u"", record), &manager));
    manager.OnUpdate(0.0f);
    EXPECT_TRUE(manager.GetFrames().empty());
}

class OptionsDialogTest : public GalloxDialogTest {
protected:
    // Writes every picture the options dialog builds from under td/options. The optional "title"
    // picture lets a test check that the dialog opens without it.
    void WriteOptionsLayout(bool withTitle)
    {
        std::vector<Entry> entries = {
            {"main_options/options_title", 362, 26, 300, 60},
            {"main_options/sounds_and_music", 192, 128, 640, 40},
            {"main_options/game_type", 192, 466, 640, 40},
            {"main_options/window_type", 192, 322, 640, 40},
            {"buttons/menu/menu_in", 272, 610, 220, 70},
            {"buttons/menu/menu_ac", 272, 610, 220, 70},
            {"buttons/close/ok_in", 532, 610, 220, 70},
            {"buttons/close/ok_ac", 532, 610, 220, 70},
            {"buttons/close/close_caption", 552, 620, 180, 50},
            {"buttons/cheat/cheat_in", 532, 512, 220, 60},
            {"buttons/cheat/cheat_ac", 532, 512, 220, 60},
            {"buttons/reset/reset_in", 272, 512, 220, 60},
            {"buttons/reset/reset_ac", 272, 512, 220, 60},
            {"main_options/window/window_in", 252, 370, 240, 80},
            {"main_options/window/window_nonselected", 252, 370, 240, 80},
            {"main_options/window/window_ac", 252, 370, 240, 80},
            {"main_options/fullscreen/main_menu_in", 532, 370, 240, 80},
            {"main_options/fullscreen/fullscreen_nonselected", 532, 370, 240, 80},
            {"main_options/fullscreen/fullscreen_ac", 532, 370, 240, 80},
        };
        if (withTitle) entries.push_back({"title", 312, 12, 400, 100});
        // Sound and music each get a row, at y 176 and 248, made of a background, a slider (frame,
        // bar and a 28-wide knob on a 368-wide bar) and decrease and increase buttons at x 284 and
        // 736.
        for (const std::string name : {"sound", "music"}) {
            const int y = name == "sound" ? 176 : 248;
            const std::string f = "main_options/" + name + "/" + name;
            entries.push_back({f + "_back", 222, y, 580, 60});
            entries.push_back({f + "_frame", 342, y + 12, 380, 36});
            entries.push_back({f + "_bar", 348, y + 20, 368, 20});
            entries.push_back({f + "_begunok", 348, y + 6, 28, 48});
            for (const std::string step : {"_dec", "_inc"}) {
                entries.push_back({"buttons/" + name + step + "/b_in", step == "_dec" ? 284 : 736, y + 6, 48, 48});
                entries.push_back({"buttons/" + name + step + "/b_ac", step == "_dec" ? 284 : 736, y + 6, 48, 48});
            }
        }
        WriteLayout("td/options", entries);
    }
};

TEST_F(OptionsDialogTest, VolumeStepsSwitchesAndAMissingTitle)
{
    WriteOptionsLayout(false);   // no title picture: the dialog opens without it
    services.render = &render;
    // The profile store reads from a folder inside the test root, so nothing outside it is
    // touched.
    const std::filesystem::path profiles = root / "profiles";
    std::filesystem::create_directories(profiles);
    file::Profiles store;
    store.SetFolder(base::ConvertToWide(profiles.string() + "/"));
    store.SetSaveAtExit(false);
    store.Load();
    TDProfile profile(store, nullptr);
    profile.SetMusicVolume(0.1f);
    profile.SetSoundVolume(0.5f);

    // The hooks capture these locals by reference, so the dialog is closed before the test
    // returns.
    bool windowed = true, fits = true, cheats = false, resetAsked = false;
    int switches = 0;
    std::vector<std::u16string> messages;
    OptionsHooks hooks;
    hooks.profile = &profile;
    hooks.isWindowed = [&] { return windowed; };
    hooks.windowFits = [&] { return fits; };
    hooks.switchScreenMode = [&] {
        ++switches;
        windowed = !windowed;
    };
    hooks.enableCheatKeys = [&] { cheats = true; };
    hooks.confirmProfileReset = [&] { resetAsked = true; };
    hooks.showMessage = [&](const std::u16string& key) { messages.push_back(key); };

    auto* dialog = new OptionsDialog(services, hooks);
    ASSERT_EQ(dialog->Build(), KV_OK);
    dialog->Show(manager);
    // The stored volumes are applied and shown.
    EXPECT_FLOAT_EQ(SoundSystem::Instance().GetMusicVolume(), 0.1f);
    EXPECT_FLOAT_EQ(dialog->MusicSlider()->GetValue(), 0.1f);
    EXPECT_FLOAT_EQ(dialog->SoundSlider()->GetValue(), 0.5f);

    // Music + four times from 0.1: 0.35, 0.6, 0.85, 1.0; then it stays.
    const float expected[] = {0.35f, 0.6f, 0.85f, 1.0f, 1.0f};
    // Each click adds 0.25 to the music volume and is clamped at 1: 0.1, 0.35, 0.6, 0.85, 1.0, and
    // the fifth click stays at 1. The sound system and the profile both follow each step.
    for (const float volume : expected) {
        dialog->MusicUp()->Click();
        EXPECT_NEAR(SoundSystem::Instance().GetMusicVolume(), volume, 1e-5f);
        EXPECT_NEAR(profile.GetMusicVolume(), volume, 1e-5f);
    }
    // Sound 0.5 goes down in steps of 0.25: 0.25, 0, then clamped at 0.
    for (int i = 0; i < 3; ++i) dialog->SoundDown()->Click();
    EXPECT_FLOAT_EQ(profile.GetSoundVolume(), 0.0f);
    // A value that is not a number never reaches the profile.
    dialog->SoundSlider()->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(profile.GetSoundVolume(), 0.0f);

    // Windowed: the window switch is the inactive one.
    EXPECT_TRUE(dialog->WindowSwitch()->IsInactive());
    EXPECT_FALSE(dialog->FullScreenSwitch()->IsInactive());
    // The full-screen click calls switchScreenMode once, which flips windowed, and the two
    // switches swap their inactive states.
    dialog->FullScreenSwitch()->Click();
    EXPECT_EQ(switches, 1);
    EXPECT_FALSE(dialog->WindowSwitch()->IsInactive());
    EXPECT_TRUE(dialog->FullScreenSwitch()->IsInactive());
    // A window that would not fit is explained, not switched to.
    fits = false;
    // windowFits returns false, so showMessage gets the message key and switchScreenMode is not
    // called.
    dialog->WindowSwitch()->Click();
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(messages, std::vector<std::u16string>{u"IllegalResolutionMessage"});
    fits = true;
    dialog->WindowSwitch()->Click();
    EXPECT_EQ(switches, 2);
    EXPECT_TRUE(dialog->WindowSwitch()->IsInactive());
    // None of these clicks reach the cheat or reset hooks.
    EXPECT_FALSE(cheats);
    EXPECT_FALSE(resetAsked);
    manager.OnUpdate(0.0f);
    ASSERT_EQ(manager.GetFrames().size(), 1u);
    // The dialog is the one frame until it is closed; its removal shows after the next update.
    dialog->Close(true);
    manager.OnUpdate(0.0f);
    EXPECT_TRUE(manager.GetFrames().empty());
}

TEST_F(OptionsDialogTest, AMissingControlStopsTheBuild)
{
    WriteOptionsLayout(true);
    services.render = &render;
    // With one slider's bar picture missing, Build fails, so Open returns false and nothing stays
    // in the manager, even with empty hooks.
    std::filesystem::remove(root / "td/options/main_options/music/music_bar.png");
    EXPECT_FALSE(GalloxDialog::Open(std::make_unique<OptionsDialog>(services, OptionsHooks{}), &manager));
    manager.OnUpdate(0.0f);
    EXPECT_TRUE(manager.GetFrames().empty());
}

} // namespace
