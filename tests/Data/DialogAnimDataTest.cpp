// The demo data's dialog effects: "data/game.xml" configures them, the
// generated animations load, and a dialog pops in about the design centre.
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/DialogAnimEffects.h"
#include "Core/Widget/DialogEffectsManager.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <memory>

TEST(DialogAnimDataTest, DemoDialogsPopInAboutTheDesignCentre)
{
    const std::filesystem::path root = std::filesystem::path(KV_BINARY_DIR) / "data_root";
    ASSERT_TRUE(std::filesystem::exists(root / "data/anims/show.anim")) << "build the data_root target first";
    const std::filesystem::path oldCwd = std::filesystem::current_path();
    ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(base::ConvertToWide(root.string())), 0);

    const std::string text = file::ReadTextFile(u"data/game.xml");
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* config = doc.FirstChildElement("Game")->FirstChildElement("DialogEffects");
    ASSERT_NE(config, nullptr);
    widget::DialogEffectsManager& manager = widget::DialogEffectsManager::Instance();
    manager.Clear();
    ASSERT_EQ(manager.Load(*config), KV_OK);

    for (const char16_t* name : {u"OptionsDialog", u"InGameMenu", u"ConfirmDialog"}) {
        widget::Dialog dialog(name);
        widget::DialogEffects* created = nullptr;
        ASSERT_EQ(manager.CreateEffects(&dialog, created), KV_OK) << base::ConvertToNarrow(name);
        ASSERT_NE(created, nullptr);
        std::unique_ptr<widget::DialogAnimEffects> effects(static_cast<widget::DialogAnimEffects*>(created));
        layer::RectHitLayer& layer = *dialog.GetRootLayer();

        effects->PlayShow();
        EXPECT_NEAR(layer.scale.x, 0.8f, 1e-4);
        EXPECT_NEAR(layer.opacity, 0.0f, 1e-4);
        for (int frame = 0; frame < 4; ++frame) {
            ASSERT_EQ(effects->Update(0.05f), KV_OK);
            // Whatever the scale, the design centre stays where it is.
            const layer::Point3 centre = layer.LocalToParent({512, 384, 0});
            EXPECT_NEAR(centre.x, 512, 0.05) << frame;
            EXPECT_NEAR(centre.y, 384, 0.05) << frame;
        }
        EXPECT_GT(layer.scale.x, 1.0f); // overshoots on the way
        ASSERT_EQ(effects->Update(1.0f), KV_OK);
        EXPECT_EQ(effects->GetPhase(), widget::DialogAnimEffects::Shown);
        EXPECT_NEAR(layer.scale.x, 1.0f, 1e-4);
        EXPECT_NEAR(layer.opacity, 1.0f, 1e-4);

        effects->PlayHide();
        ASSERT_EQ(effects->Update(1.0f), KV_OK);
        EXPECT_EQ(effects->GetPhase(), widget::DialogAnimEffects::Hidden);
        EXPECT_NEAR(layer.opacity, 0.0f, 1e-4);
    }
    manager.Clear();
    std::filesystem::current_path(oldCwd);
}
