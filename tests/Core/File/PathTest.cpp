/*
 * Runs the path helpers through one table of inputs and expected outputs, printing the helper and
 * input on failure.
 */
#include "Core/File/Path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Helper = std::u16string (*)(std::u16string_view);

// Low byte only; the table holds ASCII paths.
std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

TEST(PathTest, HelpersTable)
{
    struct Case {
        const char* helper;
        Helper function;
        std::u16string input, expected;
    };
    // NormalizeDirectoryPath turns backslashes into slashes, collapses repeats and keeps a leading
    // slash, but an input of only slashes becomes empty. GetDirectoryPart keeps the separator as
    // written. C:games\\x.exe has no drive-relative directory. GetExtension looks only at the last
    // component and keeps the suffix's case.
    const Case cases[] = {
        {"Normalize", file::NormalizeDirectoryPath, u"a\\b\\\\", u"a/b/"},
        {"Normalize", file::NormalizeDirectoryPath, u"///", u""},
        {"Normalize", file::NormalizeDirectoryPath, u"", u""},
        {"Normalize", file::NormalizeDirectoryPath, u"td", u"td/"},
        {"Normalize", file::NormalizeDirectoryPath, u"/abs//", u"/abs/"},
        {"Forward", file::ToForwardSlashes, u"a\\b/c\\", u"a/b/c/"},
        {"DirectoryPart", file::GetDirectoryPart, u"a/b\\c.png", u"a/b\\"},
        {"DirectoryPart", file::GetDirectoryPart, u"c.png", u""},
        {"DirectoryPart", file::GetDirectoryPart, u"a/b/", u"a/b/"},
        {"DriveRelative", file::GetDriveRelativeDirectory, u"C:\\games\\x.exe", u"\\games\\"},
        {"DriveRelative", file::GetDriveRelativeDirectory, u"C:games\\x.exe", u""},
        {"DriveRelative", file::GetDriveRelativeDirectory, u"a/b/x", u"a/b/"},
        {"FileName", file::GetFileName, u"a/b\\c.png", u"c.png"},
        {"FileName", file::GetFileName, u"a/b/", u""},
        {"FileName", file::GetFileName, u"plain", u"plain"},
        {"NoExtension", file::GetFileNameWithoutExtension, u"a/b.c.d", u"b.c"},
        {"NoExtension", file::GetFileNameWithoutExtension, u"dir.old/file", u"file"},
        {"NoExtension", file::GetFileNameWithoutExtension, u".hidden", u""},
        {"Extension", file::GetExtension, u"dir.old/file", u""},
        {"Extension", file::GetExtension, u"a/b.c.d", u".d"},
        {"Extension", file::GetExtension, u"x.PNG", u".PNG"},
        {"Extension", file::GetExtension, u"dir\\sub.x\\name", u""},
        {"Strip", file::StripTrailingSeparators, u"a/b/\\/", u"a/b"},
        {"Strip", file::StripTrailingSeparators, u"/", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(c.function(c.input)), Narrow(c.expected)) << c.helper << "(" << Narrow(c.input) << ")";
}

} // namespace
