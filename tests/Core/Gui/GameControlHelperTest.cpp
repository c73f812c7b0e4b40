/*
 * Checks that GameControlHelper reads a folder's layers.xml and creates image layers from the PNGs
 * beside it, placed relative to the target layer it attaches them to. The test works in a fresh
 * temporary folder that is made current through FileManager; at the end it restores the old
 * directory and removes the folder.
 */
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/Gui/GameControlHelper.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Render/Null/RenderNull.h"
#include "Core/Widget/Dialog.h"
#include "../Render/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(GameControlHelperTest, BuildsImageLayersFromALayoutRelativeToTheTarget)
{
    char pattern[] = "/tmp/kvctl_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    const std::filesystem::path oldCwd = std::filesystem::current_path();
    std::filesystem::create_directories(root / "ui/dlg");
    // Two entries: ok has a matching ok.png, and gone has no image file.
    std::ofstream(root / "ui/dlg/layers.xml")
        << R"(<Layers><Layer name="ok" x="110" y="220" width="4" height="4"/><Layer name="gone" x="0" y="0" width="4" height="4"/></Layers>)";
    const std::vector<uint8_t> png = test::MakePng(4, 4, std::vector<uint32_t>(16, 0xFF00FF00));
    std::ofstream(root / "ui/dlg/ok.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(base::ConvertToWide(root.string())), 0);

    render::RenderNull render;
    widget::Dialog dialog(u"Controls");
    // The root sits at 100, 200, so the layout's 110, 220 becomes 10, 20 relative to it.
    dialog.GetRootLayer()->SetPosition(100, 200);
    {
        gui::GameControlHelper helper;
        // A folder without layers.xml fails Init; the same helper then initializes from ui/dlg.
        EXPECT_NE(helper.Init(&render, file::FileManager::Instance(), u"ui/none", &dialog), KV_OK);
        ASSERT_EQ(helper.Init(&render, file::FileManager::Instance(), u"ui/dlg", &dialog), KV_OK);
        EXPECT_EQ(helper.GetTarget(), dialog.GetRootLayer());

        layer::ImageLayer* ok = nullptr;
        // HitTrap gives the layer a listener, and the null parent makes the target its parent.
        ASSERT_EQ(helper.CreateImage(u"ok", gui::GameControlHelper::HitTrap, nullptr, &ok), KV_OK);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->position.x, 10);
        EXPECT_EQ(ok->position.y, 20);
        EXPECT_EQ(ok->GetParent(), dialog.GetRootLayer());
        EXPECT_NE(ok->GetListener(), nullptr);
        EXPECT_EQ(ok->GetImage().Width(), 4);

        layer::ImageLayer* inert = nullptr;
        // HitNone turns hit testing off, and a parent that is given replaces the target.
        ASSERT_EQ(helper.CreateImage(u"ok", gui::GameControlHelper::HitNone, ok, &inert), KV_OK);
        EXPECT_FALSE(inert->hitTestable);
        EXPECT_EQ(inert->GetParent(), ok);

        // An entry without pixels, or no entry at all: nothing is created.
        layer::ImageLayer* missing = reinterpret_cast<layer::ImageLayer*>(1);
        // missing starts non-null to show that a failed create clears it; the null out pointer in
        // the next call is accepted, and neither failure adds to the count of 2.
        EXPECT_NE(helper.CreateImage(u"gone", 0, nullptr, &missing), KV_OK);
        EXPECT_EQ(missing, nullptr);
        EXPECT_NE(helper.CreateImage(u"nothing", 0, nullptr, nullptr), KV_OK);
        EXPECT_EQ(helper.GetLayerCount(), 2u);
    }
    // The helper's layers left the dialog with it.
    EXPECT_TRUE(dialog.GetRootLayer()->GetChildren().empty());

    std::filesystem::current_path(oldCwd);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
