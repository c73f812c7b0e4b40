/*
 * Tests dialog show and hide effects driven by single-track animations. DialogAnimEffects plays a
 * show animation and then a hide animation, applies each track's dissolve to the dialog's root
 * layer as opacity, and reports OnShown and OnHidden when they end. The animations are either
 * built in memory and registered by name with the resource manager, or written to disk and named
 * in an XML configuration that DialogEffectsManager reads. The manager maps effect names to data
 * and dialog names to effect names. A dialog shown through a FrameManager picks up its configured
 * effects, and after its hide animation it leaves the manager's frames and drops its effects.
 */
#include "Core/Animation/AnimData.h"
#include "Core/Animation/AnimWriter.h"
#include "Core/Animation/LayerAnim.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/DialogAnimEffects.h"
#include "Core/Widget/DialogAnimEffectsData.h"
#include "Core/Widget/DialogEffectsManager.h"
#include "Core/Widget/FrameManager.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class RecordingDialog : public widget::Dialog {
public:
    RecordingDialog() : widget::Dialog(u"TestDialog") {}
    void OnShown() override { events.push_back("shown"); }
    void OnHidden() override
    {
        events.push_back("hidden");
        // Calls the base handler so that the dialog's own hide handling still runs after the event
        // is recorded.
        widget::Dialog::OnHidden();
    }
    std::vector<std::string> events;
};

// A registered animation filled in memory: one track fading over `length` seconds.
resource::ResourceHandle<animation::AnimData> MemoryAnim(const std::u16string& name, float length, int tracks)
{
    // Get registers the object under its name; the fields are then filled in on the shared object
    // that the effects data will use.
    auto handle = resource::ResourceManager::Instance().Get<animation::AnimData>(name);
    handle->startTime = 0;
    handle->endTime = length;
    handle->tracks.clear();
    for (int i = 0; i < tracks; ++i) {
        auto track = std::make_unique<animation::AnimTrack>(animation::MakeScreenTrack());
        animation::Key a, b;
        a.value = 1;
        b.time = length;
        a.shape = b.shape = animation::Key::ShapeLinear;
        track->motion[animation::AnimTrack::Dissolve].keys = {a, b};
        handle->tracks.push_back(std::move(track));
    }
    return handle;
}

} // namespace

TEST(DialogEffectsTest, CloseDuringShowFinishesTheShowFirst)
{
    widget::DialogAnimEffectsData data;
    data.preload = 1;
    data.showAnim = MemoryAnim(u"mem/show", 0.25f, 1);
    data.hideAnim = MemoryAnim(u"mem/hide", 0.2f, 1);
    RecordingDialog dialog;
    widget::DialogEffects* created = nullptr;
    ASSERT_EQ(data.CreateEffects(&dialog, created), KV_OK);
    // CreateEffects hands back a base pointer; the test takes ownership and casts it to reach the
    // phase queries.
    std::unique_ptr<widget::DialogAnimEffects> effects(static_cast<widget::DialogAnimEffects*>(created));

    effects->PlayShow();
    EXPECT_EQ(effects->GetPhase(), widget::DialogAnimEffects::Showing);
    EXPECT_FLOAT_EQ(dialog.GetRootLayer()->opacity, 0.0f); // dissolve 1 at the start
    // A hide requested during the show is queued, not started.
    effects->PlayHide();
    EXPECT_TRUE(effects->IsHidePending());
    ASSERT_EQ(effects->Update(0.1f), KV_OK);
    EXPECT_EQ(effects->GetPhase(), widget::DialogAnimEffects::Showing);
    // At 0.1 s of a 0.25 s show, dissolve has fallen linearly from 1 to 0.6, so opacity is 1 - 0.6
    // = 0.4.
    EXPECT_NEAR(dialog.GetRootLayer()->opacity, 0.4f, 1e-5);
    EXPECT_TRUE(dialog.events.empty());

    // The show ends (time limited to its end), then the hide starts at once.
    ASSERT_EQ(effects->Update(1.0f), KV_OK);
    EXPECT_EQ(dialog.events, std::vector<std::string>{"shown"});
    EXPECT_EQ(effects->GetPhase(), widget::DialogAnimEffects::Hiding);
    EXPECT_FALSE(effects->IsHidePending());
    EXPECT_FLOAT_EQ(effects->GetTime(), 0.0f);

    // 0.15 s is still short of the 0.2 s hide, and the next 0.05 s reaches its end.
    ASSERT_EQ(effects->Update(0.15f), KV_OK);
    EXPECT_EQ(dialog.events.size(), 1u);
    ASSERT_EQ(effects->Update(0.05f), KV_OK);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_EQ(effects->GetPhase(), widget::DialogAnimEffects::Hidden);
    EXPECT_TRUE(effects->IsFinished());
}

TEST(DialogEffectsTest, AttachRejectsAnimationsWithOtherThanOneTrack)
{
    widget::DialogAnimEffectsData data;
    data.preload = 1;
    data.showAnim = MemoryAnim(u"mem/two", 0.25f, 2);
    data.hideAnim = MemoryAnim(u"mem/hide1", 0.2f, 1);
    RecordingDialog dialog;
    widget::DialogAnimEffects effects;
    // The animation with two tracks is refused, and so is the one with none.
    EXPECT_NE(effects.Attach(&dialog, &data), KV_OK);
    data.showAnim = MemoryAnim(u"mem/none", 0.25f, 0);
    EXPECT_NE(effects.Attach(&dialog, &data), KV_OK);
}

TEST(DialogEffectsTest, DissolveIsClampedIntoOpacity)
{
    // Opacity is 1 - dissolve, clamped to the range 0 to 1: a dissolve of 1.2 gives 0, -0.5 gives
    // 1, and 0.25 gives 0.75.
    for (auto [dissolve, opacity] : {std::pair{1.2f, 0.0f}, {-0.5f, 1.0f}, {0.25f, 0.75f}}) {
        animation::AnimTrack track = animation::MakeScreenTrack();
        track.motion[animation::AnimTrack::Dissolve].keys[0].value = dissolve;
        layer::RectHitLayer target;
        animation::LayerAnim(track, target).Apply(0.1f);
        EXPECT_FLOAT_EQ(target.opacity, opacity) << dissolve;
    }
}

TEST(DialogEffectsTest, ManagerReadsTheConfiguration)
{
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(R"(<DialogEffects>
        <Data>
          <Anim name="pop" show_anim_data="a.anim" hide_anim_data="b.anim"/>
          <Anim name="broken" show_anim_data="a.anim"/>
          <Sparkle name="unknown"/>
        </Data>
        <Dialogs><OptionsDialog effects="pop"/><ConfirmDialog effects="broken"/></Dialogs>
      </DialogEffects>)"),
              tinyxml2::XML_SUCCESS);
    widget::DialogEffectsManager& manager = widget::DialogEffectsManager::Instance();
    manager.Clear();
    // "broken" lacks hide_anim_data and Sparkle is an unknown element, so Load reports failure but
    // keeps "pop".
    EXPECT_NE(manager.Load(*doc.RootElement()), KV_OK); // two entries failed
    ASSERT_NE(manager.FindEffect(u"pop"), nullptr);
    EXPECT_EQ(manager.FindEffect(u"broken"), nullptr);
    ASSERT_NE(manager.FindDialogEffect(u"OptionsDialog"), nullptr);
    EXPECT_EQ(*manager.FindDialogEffect(u"OptionsDialog"), u"pop");

    // Not configured: no effects and no error.
    RecordingDialog unconfigured;
    // A non-null sentinel proves that CreateEffects writes nullptr for a dialog without configured
    // effects.
    widget::DialogEffects* effects = reinterpret_cast<widget::DialogEffects*>(1);
    EXPECT_EQ(manager.CreateEffects(&unconfigured, effects), KV_OK);
    EXPECT_EQ(effects, nullptr);
    manager.Clear();
}

namespace {

// Writes `anim` into the data root below `path`.
void WriteFile(const std::filesystem::path& path, const animation::AnimData& anim)
{
    std::filesystem::create_directories(path.parent_path());
    base::MemoryStream stream;
    ASSERT_EQ(animation::WriteAnim(stream, anim), KV_OK);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

} // namespace

TEST(DialogEffectsTest, ConfiguredDialogShowsAndLeavesTheManagerAfterItsAnimations)
{
    char pattern[] = "/tmp/kvanim_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    const std::filesystem::path oldCwd = std::filesystem::current_path();
    {
        animation::AnimData anim;
        anim.endTime = 0.2f;
        anim.tracks.push_back(std::make_unique<animation::AnimTrack>(animation::MakeScreenTrack()));
        // A 0.2 s animation with one screen track, serialised to disk so that the configuration
        // can name it by path.
        WriteFile(root / "data/anims/a.anim", anim);
    }
    ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(base::ConvertToWide(root.string())), 0);

    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(R"(<DialogEffects><Data>
          <Anim name="pop" show_anim_data="data/anims/a.anim" hide_anim_data="data/anims/a.anim" preload=""/>
        </Data><Dialogs><TestDialog effects="pop"/></Dialogs></DialogEffects>)"),
              tinyxml2::XML_SUCCESS);
    widget::DialogEffectsManager& effects = widget::DialogEffectsManager::Instance();
    effects.Clear();
    ASSERT_EQ(effects.Load(*doc.RootElement()), KV_OK);

    widget::FrameManager manager;
    RecordingDialog* dialog = new RecordingDialog();
    dialog->Show(manager);
    ASSERT_NE(dialog->GetEffects(), nullptr);
    EXPECT_TRUE(manager.HasFrame(dialog));
    dialog->Close(false);
    // The effects task joins the manager's tasks at the first update and plays from the next.
    for (int frame = 0; frame < 10; ++frame) ASSERT_EQ(manager.Update(0.05f), KV_OK);
    EXPECT_EQ(dialog->events, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_EQ(dialog->GetEffects(), nullptr);
    EXPECT_FALSE(manager.HasFrame(dialog));

    effects.Clear();
    // Deleted by the test only after effects.Clear and after the dialog has left the manager's
    // frames.
    delete dialog;
    std::filesystem::current_path(oldCwd);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
