#include "TD/Data/TDEpisodeTable.h"
#include "TD/Data/TDProtoTable.h"
#include "TD/Data/TDSheetRow.h"
#include "TD/Data/TDSheetSyntax.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SheetSyntaxTest, NumberReadersFollowTheCReaders)
{
    struct IntCase { const char* text; std::optional<int32_t> expected; };
    const IntCase ints[] = {{"12", 12}, {" -7x", -7}, {"+3", 3}, {"\t\r 5", 5}, {"", std::nullopt},
                            {"abc", std::nullopt}, {"-", std::nullopt}, {"+-1", std::nullopt},
                            {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
                            {"2147483648", std::nullopt}, {"99999999999999999999999", std::nullopt}};
    for (const IntCase& c : ints) EXPECT_EQ(tdsheet::ParseInt(c.text), c.expected) << c.text;

    struct FloatCase { const char* text; std::optional<float> expected; };
    const FloatCase floats[] = {{"1.5", 1.5f}, {" -0.25abc", -0.25f}, {"+2", 2.0f}, {".5", 0.5f}, {"3.", 3.0f},
                                {"1e2", 100.0f}, {"1,5", 1.0f}, {"", std::nullopt}, {"x1", std::nullopt},
                                {"+-1", std::nullopt}, {"1e99", std::nullopt}};
    for (const FloatCase& c : floats) EXPECT_EQ(tdsheet::ParseFloat(c.text), c.expected) << c.text;
    EXPECT_TRUE(std::isinf(*tdsheet::ParseFloat("inf")));

    struct FlagCase { const char* text; std::optional<bool> expected; };
    const FlagCase flags[] = {{"1", true}, {"0", false}, {"-3", true}, {"true", true}, {"false", false},
                              {"yes", std::nullopt}, {"", std::nullopt}, {"TRUE", std::nullopt}};
    for (const FlagCase& c : flags) EXPECT_EQ(tdsheet::ParseFlag(c.text), c.expected) << c.text;

    EXPECT_EQ(tdsheet::LeadingInt("10\r"), 10);
    EXPECT_EQ(tdsheet::LeadingInt("x"), 0);
}

TEST(SheetSyntaxTest, HexAccumulationShiftsForEveryCharacter)
{
    EXPECT_EQ(tdsheet::AccumulateHex("ff00AbCd"), 0xff00abcdu);
    EXPECT_EQ(tdsheet::AccumulateHex(""), 0u);
    EXPECT_EQ(tdsheet::AccumulateHex("1g2"), 0x102u);
    EXPECT_EQ(tdsheet::AccumulateHex("123456789"), 0x23456789u); // the first digit is shifted out
}

TEST(SheetSyntaxTest, FieldsAreTrimmedAndEmptyFieldsKept)
{
    const auto fields = tdsheet::SplitFields(" a ;\t;b\t; ");
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0], "a");
    EXPECT_EQ(fields[1], "");
    EXPECT_EQ(fields[2], "b");
    EXPECT_EQ(fields[3], "");
    EXPECT_EQ(tdsheet::SplitNonEmpty("dot//stun/", '/'), (std::vector<std::string>{"dot", "stun"}));

    // Rows of a headerless sheet: blank lines skipped, the "\r" stays in the last field.
    const auto rows = tdsheet::SplitRows("\n a ; 1 \r\n \t \n \r\n#;2\r\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], "1 \r");
    EXPECT_EQ(rows[1][0], "\r"); // a line holding "\r" is not blank here
    EXPECT_EQ(rows[2][0], "#");
}

TEST(SheetReaderTest, LinesCommasAndCarriageReturns)
{
    // The header keeps its comma; data lines turn decimal commas into points.
    const char* text = " \t id;strength;a,b;name\r\n"
                       "1;1,5;2,5;x\r\n"
                       " 12 ; ; abc \r\n"
                       "\r\n"
                       "   \r\n"
                       "\n"
                       "3;1;2;3;4;5\r\n";
    const TDSheet sheet = TDSheet::Parse(text, "test");
    ASSERT_EQ(sheet.rows.size(), 5u);
    EXPECT_EQ(*sheet.rows[0].Find("strength"), "1.5");
    EXPECT_EQ(*sheet.rows[0].Find("a,b"), "2.5");
    EXPECT_EQ(*sheet.rows[1].Find("id"), "12");
    EXPECT_EQ(*sheet.rows[1].Find("strength"), "");
    EXPECT_EQ(*sheet.rows[1].Find("a,b"), "abc");
    EXPECT_EQ(sheet.rows[1].Find("name"), nullptr); // a short row leaves columns out
    // "\r" alone, and spaces before "\r", make a row with one empty first column.
    for (int i : {2, 3}) {
        ASSERT_EQ(sheet.rows[i].ColumnCount(), 1u) << i;
        EXPECT_EQ(*sheet.rows[i].Find("id"), "") << i;
    }
    // Extra fields are ignored with a warning naming the line.
    EXPECT_EQ(sheet.rows[4].ColumnCount(), 4u);
    ASSERT_EQ(sheet.warnings.size(), 1u);
    EXPECT_NE(sheet.warnings[0].find("line 7"), std::string::npos);

    // A repeated header name: the later field wins.
    const TDSheet twice = TDSheet::Parse("id;id\n1;2\n", "test");
    ASSERT_EQ(twice.rows.size(), 1u);
    EXPECT_EQ(*twice.rows[0].Find("id"), "2");
}

TEST(SheetReaderTest, NestingFollowsFileOrderAndOneLevel)
{
    const char* text = "id;parent;levelid\n"
                       "5;7;0\n"  // parent 7 not seen yet: stays top-level
                       "7;-1;0\n"
                       "8;7;1\n"
                       "9;7;2\n"
                       "10;8;0\n" // 8 is a child, not a top-level row: stays top-level
                       "11;;0\n"  // empty parent does not parse: top-level
                       "12;x;0\n";
    const TDSheet sheet = TDSheet::Parse(text, "test");
    ASSERT_EQ(sheet.rows.size(), 5u);
    EXPECT_EQ(*sheet.rows[0].Find("id"), "5");
    EXPECT_EQ(*sheet.rows[1].Find("id"), "7");
    ASSERT_EQ(sheet.rows[1].children.size(), 2u);
    EXPECT_EQ(*sheet.rows[1].children[0].Find("id"), "8");
    EXPECT_EQ(*sheet.rows[1].children[1].Find("id"), "9");
    EXPECT_EQ(*sheet.rows[2].Find("id"), "10");
    EXPECT_EQ(sheet.warnings.size(), 2u); // rows 5 and 10 name no earlier top-level row
}

// A header of thousands of columns is cut at the column limit with a warning;
// every row is read against the cut header, and ids still nest.
TEST(SheetReaderTest, OverlongHeaderIsCutAtTheColumnLimit)
{
    const size_t columns = TDSheetHeader::kMaxColumns + 5000;
    std::string header = "id;parent";
    std::string row = "7;-1";
    std::string child = "8;7";
    for (size_t i = 2; i < columns; ++i) {
        header += ";c" + std::to_string(i);
        row += ";" + std::to_string(i);
        child += ";x";
    }
    const TDSheet sheet = TDSheet::Parse(header + "\n" + row + "\n" + child + "\n", "wide");
    ASSERT_EQ(sheet.rows.size(), 1u);
    const TDSheetRow& top = sheet.rows[0];
    EXPECT_EQ(top.ColumnCount(), TDSheetHeader::kMaxColumns);
    const std::string last = std::to_string(TDSheetHeader::kMaxColumns - 1);
    ASSERT_NE(top.Find("c" + last), nullptr);
    EXPECT_EQ(*top.Find("c" + last), last);
    EXPECT_EQ(top.Find("c" + std::to_string(TDSheetHeader::kMaxColumns)), nullptr);
    ASSERT_EQ(top.children.size(), 1u);
    EXPECT_EQ(*top.children[0].Find("c2"), "x");
    // One warning for the header, one for each row's fields beyond it.
    ASSERT_EQ(sheet.warnings.size(), 3u);
    EXPECT_NE(sheet.warnings[0].find("wide line 1: the header names " + std::to_string(columns) + " columns"),
              std::string::npos);
}

TEST(ProtoTest, ColumnsDefaultsAndOddRules)
{
    const char* units = "id;strength;r;air;fillColor;debufftower;regen;haste_buff;psd;dropChance;parent\n"
                        "1;2,5;40;1;FF00ff10;0,5;true;1;units/a;20;-1\n"
                        "2;oops;;2;;0;2;false;;x;-1\n"
                        "3;;;true\n";
    const char* towers = "id;type;addons;cost;tierCost;parent;levelid;rotating\n"
                         "100;1;dot//stun/;50;10;-1;0;1\n"
                         "101;0;;80;;100;1;0\n";
    TDProtoTable table;
    std::vector<std::string> warnings;
    table.Build(units, towers, "", {}, &warnings);
    ASSERT_EQ(table.Records().size(), 4u);

    const TDProto& a = *table.Records()[0];
    EXPECT_FLOAT_EQ(a.strength, 2.5f);
    EXPECT_FLOAT_EQ(a.r, 40.0f);
    EXPECT_TRUE(a.air);
    EXPECT_EQ(a.fillColor, 0xff00ff10u);
    EXPECT_TRUE(a.debufftower);
    EXPECT_TRUE(a.regen);
    EXPECT_TRUE(a.haste_buff);
    EXPECT_EQ(a.psd, "units/a");
    EXPECT_EQ(a.dropChance, 20);

    // Unparsable and empty values give the defaults of their own columns.
    const TDProto& b = *table.Records()[1];
    EXPECT_FLOAT_EQ(b.strength, 0.0f);
    EXPECT_FALSE(b.air); // the integer 2 is not 1
    EXPECT_EQ(b.fillColor, 0u);
    EXPECT_FALSE(b.debufftower);
    EXPECT_TRUE(b.regen);
    EXPECT_FALSE(b.haste_buff);
    EXPECT_EQ(b.dropChance, 0);

    // Missing columns: every kind's default, and opaque white.
    const TDProto& c = *table.Records()[2];
    EXPECT_FALSE(c.air); // "true" passes as a flag but not as the integer 1
    EXPECT_EQ(c.fillColor, 0xffffffffu);
    EXPECT_EQ(c.parent, 0);
    EXPECT_EQ(c.psd, "");
    EXPECT_FALSE(c.regen);

    const TDProto& tower = *table.Records()[3];
    EXPECT_EQ(tower.addonList, (std::vector<std::string>{"dot", "stun"}));
    EXPECT_EQ(tower.type, 1);
    ASSERT_EQ(tower.children.size(), 1u);
    EXPECT_FLOAT_EQ(tower.children[0]->cost, 80.0f);
    EXPECT_EQ(FindLevelRow(tower, 1), tower.children[0].get());
    EXPECT_EQ(FindLevelRow(tower, 2), nullptr);

    // "oops" and "x" are reported; empty values are not.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST(ProtoTest, TableOrderFindAndCopy)
{
    int resolved = 0;
    const TDSpriteResolver resolver = [&](const TDProto& record) {
        ++resolved;
        return record.psd.empty() ? nullptr : reinterpret_cast<TDSpriteSet*>(0x10);
    };
    TDProtoTable table;
    table.Build("id;psd\n1;u\n", "id;parent;levelid\n50;-1\n51;50;1\n", "id\n2001\n1\n", resolver);
    ASSERT_EQ(table.Records().size(), 4u);
    EXPECT_EQ(table.Records()[0]->id, 1);
    EXPECT_EQ(table.Records()[1]->id, 50);
    EXPECT_EQ(table.Records()[2]->id, 2001);
    EXPECT_EQ(resolved, 5); // children get their sprite too
    EXPECT_EQ(table.FindProto(1), table.Records()[0].get()); // the first of two id-1 rows
    EXPECT_EQ(table.FindProto(51), table.Records()[1]->children[0].get());
    EXPECT_EQ(table.FindProto(999), nullptr);

    const TDProto& base = *table.Records()[1];
    const auto copy = CopyProto(*table.Records()[0]);
    EXPECT_EQ(copy->id, 1);
    EXPECT_EQ(copy->sprite, table.Records()[0]->sprite);
    EXPECT_TRUE(CopyProto(base)->children.empty());

    // A rebuild replaces the rows.
    table.Build("id\n7\n", "", "");
    ASSERT_EQ(table.Records().size(), 1u);
    EXPECT_EQ(table.FindProto(1), nullptr);
}

TEST(EpisodeTableTest, LineRules)
{
    TDEpisodeTable episodes;
    episodes.Parse(" 0 ; 5 ; 3 ; 10 ; 0 \r\n"
                   "1;4;2;9\n"          // 4 fields
                   "2;4;2;9;0;1\n"      // 6 fields
                   "\n"
                   "-1;9;9;9;9\n"       // key -1 is not stored
                   "3;x;-2;7abc;5\r\n"
                   "3;6;1;12;0\n"       // replaces the first key-3 line
                   "1;2;1;4;1;\n");     // trailing ";" makes 6 fields
    EXPECT_EQ(episodes.Count(), 2);
    EXPECT_EQ(episodes.EpisodeLevels(0), 5);
    EXPECT_EQ(episodes.EpisodeHardcoreLevels(0), 3);
    EXPECT_EQ(episodes.EpisodeStarsRequired(0), 10);
    EXPECT_FALSE(episodes.Get(0).flag);
    EXPECT_EQ(episodes.EpisodeLevels(3), 6);
    EXPECT_EQ(episodes.EpisodeStarsRequired(3), 12);
    for (int missing : {1, 2, -1, 4}) {
        EXPECT_EQ(episodes.EpisodeLevels(missing), -1);
        EXPECT_EQ(episodes.EpisodeHardcoreLevels(missing), -1);
        EXPECT_EQ(episodes.EpisodeStarsRequired(missing), -1);
    }

    episodes.Parse("3;x;-2;7abc;5\r");
    EXPECT_EQ(episodes.EpisodeLevels(3), 0);
    EXPECT_EQ(episodes.EpisodeHardcoreLevels(3), -2);
    EXPECT_EQ(episodes.EpisodeStarsRequired(3), 7);
    EXPECT_TRUE(episodes.Get(3).flag);
}

} // namespace
