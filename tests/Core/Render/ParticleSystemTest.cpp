/*
 * Tests the ParticleSystem singleton. It loads effect library files from a folder under a
 * temporary working directory, with the main log captured into a string so parse problems can be
 * checked. It hands out independent emitters by exact name, replaces same-named templates from a
 * later library while appending that library's atlases, and reports a missing file. A second test
 * parses the effect library from the source tree. It checks that the library contains every effect
 * the game and the ammo sheet name, and that every non-looping effect stops by itself.
 */
#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/Render/ParticleSystem.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace render {
namespace {

using test::CaptureOutput;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kvfx_XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so pattern then holds the created folder's path.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mRoot = pattern;
        mOldCwd = std::filesystem::current_path();
        // Relative names such as "td/fx/" now resolve inside mRoot. A result of 0 means success.
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(Wide(mRoot.string())), 0);
        base::MainLog::Instance().AddPlainOutput(new CaptureOutput(&mLog));
    }
    void TearDown() override
    {
        // Deleting both singletons gives the next test a system without earlier templates and a
        // log without this test's capture. The old working directory is restored before mRoot is
        // removed.
        delete &ParticleSystem::Instance();
        delete &base::MainLog::Instance();
        file::FileManager::Instance().SetCurrentDirectory(Wide(mOldCwd.string()));
        // The error_code overload keeps a failed removal from throwing in TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    // Copies each char into a char16_t, which gives the right text only for ASCII.
    static std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }
    void Write(const std::string& relative, const std::string& bytes)
    {
        std::filesystem::create_directories((mRoot / relative).parent_path());
        std::ofstream(mRoot / relative, std::ios::binary) << bytes;
    }

    std::filesystem::path mRoot, mOldCwd;
    std::u16string mLog;
};

TEST_F(ParticleSystemTest, LoadsTemplatesAndHandsOutInstances)
{
    Write("td/fx/fx2.ptc", "atlas a.png 2 2\neffect spark\n burst 3\n life 1\n wobble 2\neffect smoke\n texture 3 0\n");
    Write("td/fx/more.ptc", "atlas b.png 1 1\neffect spark\n texture 0 0\n burst 1\n life 1\n");
    ParticleSystem& system = ParticleSystem::Instance();
    system.SetFolder("td/fx/");
    system.LoadEffectLibrary("fx2"); // found with ".ptc" appended
    EXPECT_EQ(system.Templates().size(), 2u);
    EXPECT_NE(mLog.find(u"td/fx/fx2', line 5: unknown property 'wobble'"), std::u16string::npos);
    EXPECT_NE(mLog.find(u"effect 'smoke' names atlas 3"), std::u16string::npos);

    auto first = system.CreateEmitter("spark");
    auto second = system.CreateEmitter("spark");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->state, ParticleEmitter::Stopped);
    // Names are matched exactly, including case.
    EXPECT_EQ(system.CreateEmitter("Spark"), nullptr);
    EXPECT_EQ(system.CreateEmitter("unknown"), nullptr);

    // Instances are independent of each other.
    first->SetState(ParticleEmitter::Playing);
    first->Update(0.1f);
    EXPECT_EQ(first->ParticleCount(), 3);
    EXPECT_EQ(second->ParticleCount(), 0);

    // A later library replaces templates of the same name; its atlases follow the earlier ones.
    system.LoadEffectLibrary("more.ptc");
    ASSERT_EQ(system.AtlasDefs().size(), 2u);
    auto replaced = system.CreateEmitter("spark");
    replaced->SetState(ParticleEmitter::Playing);
    replaced->Update(0.1f);
    ASSERT_EQ(replaced->BuildBatches().size(), 1u);
    EXPECT_EQ(replaced->BuildBatches()[0].Count(), 1);
    EXPECT_EQ(replaced->BuildBatches()[0].textureIndex, 1);

    // A missing file is logged and leaves the loaded templates unchanged.
    system.LoadEffectLibrary("none.ptc");
    EXPECT_NE(mLog.find(u"Effect library 'td/fx/none.ptc' not found"), std::u16string::npos);
    EXPECT_EQ(system.Templates().size(), 2u);
}

} // namespace
} // namespace render

namespace render {
namespace {

// Reads a file below KV_SOURCE_DIR into a string. An unopened file gives an empty string, which
// the checks below then fail on.
std::string ReadSource(const std::string& relative)
{
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shipped library reads cleanly and has every effect the battlefield, the HUD and the screens
// start by name, plus those the ammo sheet names.
TEST(ShippedEffectLibrary, HasEveryEffectTheGameStarts)
{
    const ParticleLibrary library = ParticleLibrary::Parse(ReadSource("data/td/fx/fx2.ptc"));
    EXPECT_TRUE(library.errors.empty()) << library.errors.front();
    ASSERT_EQ(library.atlases.size(), 1u);
    EXPECT_EQ(library.atlases[0].file, "particles.png");

    std::set<std::string> names;
    for (const ParticleEffectDef& effect : library.effects) names.insert(effect.name);
    std::vector<std::string> wanted = {"build", "upgrade", "sell", "active", "active_btn", "active_lvl", "t_line",
                                       "mg_00", "portal_1", "hammer", "blow_bub", "blik_1", "blik_2", "blik_4",
                                       "blik_6", "fog_01", "tr1", "bird", "damage_h"};
    // The ammo sheet's "onFire", "onAmmo" and "onHit" columns (6 to 8).
    std::istringstream sheet(ReadSource("data/td/ammo_sheet.csv"));
    std::string line;
    // Skips the header row.
    std::getline(sheet, line);
    while (std::getline(sheet, line)) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, ';');) fields.push_back(field);
        // Indexes 5 to 7 are the sixth to eighth columns. Trailing CR and spaces are stripped so
        // that CRLF files still match.
        for (size_t i = 5; i < 8 && i < fields.size(); ++i) {
            while (!fields[i].empty() && (fields[i].back() == '\r' || fields[i].back() == ' ')) fields[i].pop_back();
            if (!fields[i].empty()) wanted.push_back(fields[i]);
        }
    }
    // The fixed list has 19 names, so more than 25 shows that the sheet was read and split into
    // columns.
    EXPECT_GT(wanted.size(), 25u);
    for (const std::string& name : wanted) EXPECT_EQ(names.count(name), 1u) << name;

    // Every effect ends by itself unless it loops.
    for (const ParticleEffectDef& effect : library.effects) {
        bool loops = false;
        // An effect counts as looping if any of its layers loops. Such effects never stop by
        // themselves and are skipped.
        for (const ParticleLayerDef& layer : effect.layers) loops = loops || layer.loop;
        if (loops) continue;
        ParticleEmitter emitter(std::make_shared<ParticleEffectDef>(effect), library.atlases);
        emitter.SetState(ParticleEmitter::Playing);
        // 2000 updates × 0.02 s gives each effect up to 40 s to stop.
        for (int i = 0; i < 2000 && emitter.state == ParticleEmitter::Playing; ++i) emitter.Update(0.02f);
        EXPECT_EQ(emitter.state, ParticleEmitter::Stopped) << effect.name;
    }
}

} // namespace
} // namespace render
