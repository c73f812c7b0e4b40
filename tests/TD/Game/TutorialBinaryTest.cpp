// The first level of the first episode played in the real game binary by an
// input script, following its tutorial: a tower on the pinned spot, the waves
// started, a crystal collected, the tower upgraded through its menu and a
// spell cast; then more towers, and the level is won and kept in the profile.
#include "GameBinarySupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A named player who has not played a level yet but bought the dart and
// artillery upgrades in the shop: the scripted play stops every enemy
// however the frames of a loaded machine fall.
constexpr const char* kNewPlayer =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Profiles currentProfile=\"Ann\"><Profile name=\"Player01234567890123456789\"/>"
    "<Profile name=\"Ann\"><upgrades><upgrade id=\"4\" level=\"2\"/><upgrade id=\"10\" level=\"2\"/>"
    "<upgrade id=\"5\" level=\"2\"/><upgrade id=\"11\" level=\"2\"/></upgrades></Profile></Profiles>\n";

// A click on a spot or a tower, then the menu item at (itemX, itemY) along a hand's path.
std::string Pick(int x, int y, int itemX, int itemY)
{
    const std::string item = std::to_string(itemX) + " " + std::to_string(itemY);
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 0.6\nmove " + item +
           "\nwait 0.1\npress " + item + "\nwait 0.1\nrelease " + item + "\nwait 0.5\n";
}

// The meteor (the first spell button), cast at (x, y).
std::string Meteor(int x, int y)
{
    return "click 56 718\nwait 0.3\nclick " + std::to_string(x) + " " + std::to_string(y) + "\nwait 0.5\n";
}

std::string Wait(double seconds)
{
    return "wait " + std::to_string(seconds) + "\n";
}

// Spots of the first level and their menu items: a build menu offers the
// dart tower on the left of the spot and the artillery above it; a tower's
// menu its update on the left, then its next rank up and to the right.
std::string Script()
{
    std::string s = std::string(gametest::kSkipToMainMenu) +
                    "wait 0.5\n"
                    "click 650 205\n"   // play
                    "wait_state 5 5\n"
                    "wait 0.5\n"
                    "click 512 380\n"   // the first episode
                    "wait_state 6 5\n"
                    "wait 0.5\n"
                    "click 135 275\n"   // its first level
                    "wait_state 11 20\n"
                    "wait 0.8\n"
                    "click 512 538\n"   // the three new items
                    "wait 0.3\n"
                    "click 512 538\n"
                    "wait 0.3\n"
                    "click 512 538\n"
                    "wait_state 0 5\n"
                    "wait 4\n";
    s += Pick(334, 338, 254, 338);   // the dart tower on the pinned spot #3
    s += Pick(173, 281, 173, 201);   // the artillery on spot #2 before the waves come
    s += "click 848 36\n";           // play
    // Every kill drops a crystal at (200, 200) until one is collected; the
    // clicks before the first kill find nothing there.
    s += Wait(14);
    for (int i = 0; i < 9; ++i) s += "click 200 200\n" + Wait(1.5);
    s += Pick(334, 338, 254, 338);   // the update, then the next rank
    s += Pick(334, 338, 403, 298);
    s += "click 56 718\nwait 0.3\nclick 560 380\nwait 1\n";   // the meteor, on the road
    // The rest of the level at double speed, with more towers.
    s += Pick(612, 337, 532, 337);
    s += Pick(73, 305, 73, 409);     // spot #0 is at the edge: its menu fans downwards
    s += "click 914 36\n" + Wait(6);
    s += Pick(173, 281, 93, 281) + Wait(6);    // the artillery's update
    s += Pick(201, 449, 121, 449) + Wait(16);
    s += Pick(173, 281, 242, 241) + Wait(6);   // and its next rank
    s += Pick(439, 367, 359, 367) + Wait(6);
    s += Meteor(760, 520) + Wait(6);
    s += Pick(173, 281, 242, 241) + Wait(6);
    s += Pick(73, 305, 73, 201) + Wait(8);
    s += Meteor(760, 520) + Wait(8);
    s += Pick(522, 235, 442, 235) + Wait(8);
    s += Meteor(760, 520) + Wait(10);
    s += Meteor(760, 520);
    s += "wait_state 1 300\n"
         "wait 4\n"
         "quit\n";
    return s;
}

class TutorialBinaryTest : public gametest::GameBinaryTest {
protected:
    void SetUp() override
    {
        GameBinaryTest::SetUp();
        std::filesystem::create_directories(userFolder);
        std::ofstream(userFolder / "profiles.xml") << kNewPlayer;
    }
};

TEST_F(TutorialBinaryTest, TheFirstLevelIsPlayedThroughItsTutorialAndWon)
{
    std::string output;
    const int status = Play(Script(), output);
    const std::string log = Log();
    ASSERT_EQ(status, 0) << output << log;

    // Every step started and completed, in the script's order.
    size_t at = 0;
    for (int step = 0; step <= 6; ++step)
        for (const char* what : {" starts", " completes"}) {
            const std::string line = "Tutorial: step " + std::to_string(step) + what;
            const size_t found = log.find(line);
            EXPECT_NE(found, std::string::npos) << line << "\n" << log;
            if (std::string(what) == " starts") {
                EXPECT_GE(found, at) << line;
                at = found;
            }
        }
    EXPECT_NE(log.find("Screen state 0 -> 1"), std::string::npos) << log;

    // The profile keeps the won level with its stars, and every step as done.
    const std::string profiles = gametest::ReadAll(userFolder / "profiles.xml");
    const size_t level = profiles.find("<level n=\"0\" episode=\"0\" mode=\"0\"");
    ASSERT_NE(level, std::string::npos) << profiles;
    const std::string record = profiles.substr(level, profiles.find("/>", level) - level);
    EXPECT_NE(record.find("stars=\""), std::string::npos) << record;
    EXPECT_EQ(record.find("stars=\"0\""), std::string::npos) << record;
    for (int step = 0; step <= 6; ++step)
        EXPECT_NE(profiles.find("<step id=\"" + std::to_string(step) + "\" state=\"2\"/>"), std::string::npos)
            << profiles;
}

} // namespace
