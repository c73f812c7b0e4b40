#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/Render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace render {
namespace {

class CaptureOutput : public base::LogOutput {
public:
    explicit CaptureOutput(std::u16string* sink) : mSink(sink) {}
    void Write(const std::u16string& text) override { *mSink += text; }

private:
    std::u16string* mSink;
};

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kvfx_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mRoot = pattern;
        mOldCwd = std::filesystem::current_path();
        ASSERT_EQ(file::FileManager::Instance().SetCurrentDirectory(Wide(mRoot.string())), 0);
        base::MainLog::Instance().AddPlainOutput(new CaptureOutput(&mLog));
    }
    void TearDown() override
    {
        delete &ParticleSystem::Instance();
        delete &base::MainLog::Instance();
        file::FileManager::Instance().SetCurrentDirectory(Wide(mOldCwd.string()));
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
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

    system.LoadEffectLibrary("none.ptc");
    EXPECT_NE(mLog.find(u"Effect library 'td/fx/none.ptc' not found"), std::u16string::npos);
    EXPECT_EQ(system.Templates().size(), 2u);
}

} // namespace
} // namespace render
