// The first level of the first episode played in the real game binary by an
// input script, following its tutorial: a tower on the pinned spot, the waves
// started, a crystal collected, the tower upgraded through its menu and a
// spell cast; then more towers, and the level is won with three stars and kept
// in the profile.
#include "GameBinarySupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A named player who has not played a level yet but bought the dart,
// artillery, budget and bounty upgrades in the shop.
constexpr const char* kNewPlayer =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Profiles currentProfile=\"Ann\"><Profile name=\"Player01234567890123456789\"/>"
    "<Profile name=\"Ann\"><upgrades><upgrade id=\"4\" level=\"2\"/><upgrade id=\"10\" level=\"2\"/>"
    "<upgrade id=\"5\" level=\"2\"/><upgrade id=\"11\" level=\"2\"/><upgrade id=\"2\" level=\"2\"/>"
    "<upgrade id=\"3\" level=\"2\"/></upgrades></Profile></Profiles>\n";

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

// Waits until the tutorial logs that a step starts or completes: a step
// holds the battle until the player does what it asks.
std::string Step(int step, const char* what, int timeout = 10)
{
    return "wait_log " + std::to_string(timeout) + " Tutorial: step " + std::to_string(step) + " " + what + "\n";
}

// Spots of the first level and their menu items: a build menu offers the
// dart tower on the left of the spot and the artillery above it (below and
// above at the left edge); a tower's menu its update on the left (above for
// the artillery in the corner), then its ranks up and to either side.
// Every frame lasts a tenth of a second of game time, so the play goes the
// same way however fast the machine draws.
std::string Script()
{
    std::string s = "fixed_frame_time 0.1\n" + std::string(gametest::kSkipToMainMenu) +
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
                    "wait_state 0 5\n";
    s += Step(1, "starts") + Wait(0.5);
    s += Pick(334, 338, 254, 338);   // the dart tower on the pinned spot #3
    s += Step(3, "starts");
    s += Pick(173, 281, 173, 201);   // the artillery on spot #2 before the waves come
    s += "click 848 36\n";           // play
    s += Step(3, "completes");
    // The first kill drops a crystal at (200, 200); the battle waits for its collection.
    s += Step(4, "starts", 90) + Wait(0.5) + "click 200 200\n";
    s += Step(5, "starts") + Wait(0.5);
    s += Pick(334, 338, 254, 338);   // the update, then the next rank
    s += Pick(334, 338, 403, 298);
    s += Step(5, "completes");
    s += Meteor(560, 380);           // on the road
    s += Step(6, "completes");
    // The rest of the level, about 20 s after the waves began: a dart on
    // spot #0, the artillery's update, rank and update, a dart on spot #1,
    // the first dart's update, rank and update, an artillery on spot #7.
    // The last picks come again, to build what the gold did not reach
    // before or else to take the tower's update.
    s += Pick(73, 305, 73, 400);
    s += Wait(21) + Pick(173, 281, 173, 200);
    s += Wait(35) + Pick(173, 281, 242, 241);
    s += Wait(2) + Pick(173, 281, 173, 200);
    s += Pick(201, 449, 121, 449);
    s += Wait(3) + Pick(334, 338, 254, 338);
    s += Wait(18) + Pick(334, 338, 334, 250);
    s += Wait(2) + Pick(334, 338, 254, 338);
    s += Wait(10) + Pick(612, 337, 612, 257);
    s += Wait(20) + Pick(201, 449, 121, 449);
    s += Pick(612, 337, 612, 257);
    for (int i = 0; i < 6; ++i) s += Wait(12) + Meteor(700, 520);
    s += "wait_state 1 400\n"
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

    // The profile keeps the level won without a leak, and every step as done.
    const std::string profiles = gametest::ReadAll(userFolder / "profiles.xml");
    const size_t level = profiles.find("<level n=\"0\" episode=\"0\" mode=\"0\"");
    ASSERT_NE(level, std::string::npos) << profiles;
    const std::string record = profiles.substr(level, profiles.find("/>", level) - level);
    EXPECT_NE(record.find("stars=\"3\""), std::string::npos) << record;
    for (int step = 0; step <= 6; ++step)
        EXPECT_NE(profiles.find("<step id=\"" + std::to_string(step) + "\" state=\"2\"/>"), std::string::npos)
            << profiles;
}

} // namespace
