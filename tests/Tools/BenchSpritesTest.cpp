#include "../Support/RunTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The sprite benchmark writes its pictures into the folder it is given; a
// scene filter that matches nothing keeps the run short.
TEST(BenchSpritesTest, CreatesItsOutputFolderOrSaysWhyNot)
{
    const fs::path bench = fs::path(KV_BINARY_DIR) / "bench/bench_sprites";
    if (!fs::exists(bench)) GTEST_SKIP() << "build the bench_sprites target first";
    char pattern[] = "/tmp/kvbench_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path root = pattern;

    std::string output;
    const fs::path nested = root / "new/deeper";
    EXPECT_EQ(test::RunProgram(bench, "'" + nested.string() + "' no-such-scene 1", output, true), 0) << output;
    EXPECT_TRUE(fs::exists(nested / "bench_font.fnt")) << output;

    output.clear();
    std::ofstream(root / "plain") << "a file, not a folder";
    EXPECT_EQ(test::RunProgram(bench, "'" + (root / "plain/out").string() + "' no-such-scene 1", output, true), 1)
        << output;
    EXPECT_NE(output.find("cannot use"), std::string::npos) << output;

    std::error_code ignored;
    fs::remove_all(root, ignored);
}

} // namespace
