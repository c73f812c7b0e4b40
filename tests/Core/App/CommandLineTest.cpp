/*
 * Checks how CommandLine::Parse turns the arguments after the program name into a mode, a data
 * root and a pack folder, and how the folder helpers normalise paths. A table drives the parser:
 * each row gives the arguments, the expected result and the fields expected on success. A failed
 * parse must leave its output as it was.
 */
#include "Core/App/AppFolders.h"
#include "Core/App/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using app::CommandLine;

TEST(CommandLineTest, ArgumentTable)
{
    struct Case {
        std::vector<std::u16string> arguments;
        KVResultEnum result;
        CommandLine::Mode mode;
        std::u16string dataRoot;
        std::u16string packFolder;
    };
    // Parse is given the executable folder without a trailing slash, and the default data root is
    // expected back with one.
    const std::u16string exe = u"/opt/game/";
    // Only a leading option counts, so arguments that start with anything else fall back to the
    // defaults. Each option takes exactly one non-empty value. With --pack the data root becomes
    // the pack folder plus a slash.
    const Case cases[] = {
        {{}, KV_OK, CommandLine::Mode::Game, exe, u""},
        {{u"--other", u"x", u"y"}, KV_OK, CommandLine::Mode::Game, exe, u""},
        {{u"x", u"--data_path", u"/d"}, KV_OK, CommandLine::Mode::Game, exe, u""},
        {{u"--data_path", u"/srv/data"}, KV_OK, CommandLine::Mode::Game, u"/srv/data/", u""},
        {{u"--data_path", u"C:\\data\\\\"}, KV_OK, CommandLine::Mode::Game, u"C:/data/", u""},
        {{u"--data_path"}, KV_FAIL, CommandLine::Mode::Game, u"", u""},
        {{u"--data_path", u"/a", u"/b"}, KV_FAIL, CommandLine::Mode::Game, u"", u""},
        {{u"--data_path", u""}, KV_FAIL, CommandLine::Mode::Game, u"", u""},
        {{u"--pack", u"packs"}, KV_OK, CommandLine::Mode::Pack, u"packs/", u"packs"},
        {{u"--help"}, KV_OK, CommandLine::Mode::Help, exe, u""},
        {{u"-h", u"extra"}, KV_OK, CommandLine::Mode::Help, exe, u""},
        {{u"--pack"}, KV_FAIL, CommandLine::Mode::Game, u"", u""},
        {{u"--pack", u"a", u"b"}, KV_FAIL, CommandLine::Mode::Game, u"", u""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        CommandLine parsed;
        // Seeded so a failing parse can be shown to leave the field untouched.
        parsed.dataRoot = u"untouched";
        EXPECT_EQ(CommandLine::Parse(c.arguments, u"/opt/game", parsed), c.result) << "case " << i;
        if (c.result != KV_OK) {
            EXPECT_EQ(parsed.dataRoot, u"untouched") << "case " << i;
            continue;
        }
        EXPECT_EQ(parsed.mode, c.mode) << "case " << i;
        EXPECT_EQ(parsed.dataRoot, c.dataRoot) << "case " << i;
        EXPECT_EQ(parsed.packFolder, c.packFolder) << "case " << i;
    }
}

TEST(CommandLineTest, FoldersAreNormalisedAndUserDataLiesBelowTheApplicationData)
{
    // Backslashes become slashes and a run of trailing separators collapses to one; a folder
    // without a separator gains one.
    EXPECT_EQ(app::NormaliseFolder(u"a\\b\\\\"), u"a/b/");
    EXPECT_EQ(app::NormaliseFolder(u"/x///"), u"/x/");
    EXPECT_EQ(app::NormaliseFolder(u"rel"), u"rel/");
    EXPECT_EQ(app::UserDataFolder(u"/home/u/.local/share/", u"Tallmere", u"Fennimar"),
              u"/home/u/.local/share/Tallmere/Fennimar/");
}

} // namespace
