#include "TD/Data/TDUnlockTable.h"

#include <gtest/gtest.h>

namespace {

using Ids = std::vector<int>;

TEST(UnlockTableTest, CarryOverAndAnnouncements)
{
    TDUnlockTable table;
    const auto warnings = table.Parse("0;0;10000\r\n"
                                      "\r\n"
                                      "0;1;20000\r\n"
                                      "0;2;-1\r\n"
                                      " 0 ; 3 ; 5 , 6 , 7 \r\n"
                                      "0;4;\r\n"
                                      "0;5\r\n"
                                      "1;0;30000,\r\n");
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(table.Available(0, 0), (Ids{10000}));
    EXPECT_EQ(table.Announced(0, 0), (Ids{10000})); // the blank "\r" line below it changes nothing
    EXPECT_EQ(table.Available(0, 1), (Ids{10000, 20000}));
    EXPECT_EQ(table.Announced(0, 1), (Ids{20000}));
    EXPECT_TRUE(table.IsAvailable(10000, 0, 1));
    EXPECT_FALSE(table.IsAvailable(20000, 0, 0));

    // -1 makes every id available there and on every later line, and is what the level announces.
    EXPECT_EQ(table.Announced(0, 2), (Ids{-1}));
    for (int level : {2, 3, 4, 5}) EXPECT_TRUE(table.IsAvailable(123456, 0, level)) << level;
    EXPECT_TRUE(table.IsAvailable(123456, 1, 0));
    EXPECT_FALSE(table.IsAvailable(123456, 0, 1));

    // Spaces are ignored; an empty third field or a missing one adds nothing.
    EXPECT_EQ(table.Announced(0, 3), (Ids{5, 6, 7}));
    EXPECT_EQ(table.Announced(0, 4), Ids{});
    EXPECT_EQ(table.Announced(0, 5), Ids{});
    EXPECT_EQ(table.Available(0, 5), table.Available(0, 3));
    EXPECT_EQ(table.Available(1, 0).back(), 30000); // a trailing "," adds nothing

    // A level without a line has nothing.
    EXPECT_TRUE(table.Available(2, 0).empty());
    EXPECT_FALSE(table.IsAvailable(10000, 2, 0));
    EXPECT_TRUE(table.NewUnlocks(2, 0, 1).empty());
}

TEST(UnlockTableTest, HardcoreAnnouncementsAndRepeatedLines)
{
    TDUnlockTable table;
    table.Parse("0;0;1\n0;1;2\n0;0;3\n0\n");
    // A later line for the same level replaces both lists; the running list keeps growing.
    EXPECT_EQ(table.Announced(0, 0), (Ids{}));     // "0" alone keeps level 0 from the line above
    EXPECT_EQ(table.Available(0, 0), (Ids{1, 2, 3}));
    EXPECT_EQ(table.NewUnlocks(0, 1, 0), (Ids{2}));
    EXPECT_EQ(table.NewUnlocks(0, 0, 3), (Ids{36, 37, 38}));
    EXPECT_TRUE(table.NewUnlocks(0, 1, 3).empty());
    EXPECT_TRUE(table.IsAvailable(3, 0, 0));
}

} // namespace
