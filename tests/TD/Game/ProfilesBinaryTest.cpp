// The profile list, the name entry and the options dialog in the real game
// binary, driven through input scripts; "profiles.xml" checked after each run.
#include "GameBinarySupport.h"

#include <regex>

namespace {

using namespace gametest;

// Layout positions of the demo data (design-area units).
constexpr const char* kGreeting = "512 740";
constexpr const char* kMenuPlay = "650 205";
constexpr const char* kMenuOptions = "650 431";
constexpr const char* kCreate = "302 543";
constexpr const char* kRename = "512 543";
constexpr const char* kDelete = "722 543";
constexpr const char* kDone = "617 629";
constexpr const char* kEntryOk = "390 535";
constexpr const char* kMessageOk = "516 535";
std::string Row(int k) { return "512 " + std::to_string(216 + 60 * (k - 1)); }

// Names of the profiles in the file, in document order.
std::vector<std::string> ProfileNames(const std::string& xml)
{
    std::vector<std::string> names;
    const std::regex profile("<Profile name=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), profile); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

// The "v" of a profile's element, -1 when there is none.
double StoredValue(const std::string& record, const std::string& element)
{
    std::smatch match;
    if (!std::regex_search(record, match, std::regex("<" + element + " v=\"([-0-9.eE]+)\""))) return -1;
    return std::stod(match[1]);
}

class ProfilesBinaryTest : public GameBinaryTest {
protected:
    // From the main menu, creates a profile through the list's "create".
    static std::string Create(const std::string& name)
    {
        return std::string("click ") + kCreate + "\nwait_state 14 5\nwait 0.2\n" +
               // The offered "Player<n>" (seven characters) goes first.
               "key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
               "key Backspace\n" +
               "text " + name + "\nclick " + kEntryOk + "\nwait_state 13 5\nwait 0.2\n";
    }
};

TEST_F(ProfilesBinaryTest, CreateFiveRenameAndDeleteAreStored)
{
    std::string output;
    std::string script = std::string(kSkipToMainMenu) + "wait 0.3\nclick " + kGreeting + "\nwait_state 13 5\nwait 0.3\n";
    for (const char* name : {"Ann", "Bob", "Cy", "Dan", "Eve"}) script += Create(name);
    // A sixth is refused with a message; the list stays.
    script += std::string("click ") + kCreate + "\nwait_state 16 5\nwait 0.3\nscreenshot full.png\nclick " +
              kMessageOk + "\nwait_state 13 5\nwait 0.3\nscreenshot profiles.png\nquit\n";
    ASSERT_EQ(Play(script, output), 0) << output;
    std::string xml = ReadAll(userFolder / "profiles.xml");
    std::vector<std::string> names = ProfileNames(xml);
    ASSERT_EQ(names.size(), 6u) << xml;   // the placeholder and five
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()),
              (std::vector<std::string>{"Ann", "Bob", "Cy", "Dan", "Eve"}));
    EXPECT_NE(xml.find("currentProfile=\"Eve\""), std::string::npos) << xml;
    std::string log = Log();
    EXPECT_NE(log.find("Screen state 7 -> 13"), std::string::npos) << log;
    EXPECT_NE(log.find("Screen state 13 -> 16"), std::string::npos) << log;
    EXPECT_NE(log.find("Screen state 16 -> 13"), std::string::npos) << log;

    // Second session: select Ann by her row, rename her, delete her after the question.
    script = std::string(kSkipToMainMenu) + "wait 0.3\nclick " + kGreeting + "\nwait_state 13 5\nwait 0.3\n" +
             "click " + Row(1) + "\nwait 0.2\nclick " + kRename + "\nwait_state 15 5\nwait 0.2\n" +
             "text na\nwait 0.2\nscreenshot rename.png\nclick " + kEntryOk + "\nwait_state 13 5\nwait 0.3\n" +
             "click " + kDelete + "\nwait 0.5\nscreenshot delete.png\nclick " + kEntryOk + "\nwait 0.3\n" +
             "click " + kDone + "\nwait_state 7 5\nquit\n";
    ASSERT_EQ(Play(script, output), 0) << output;
    xml = ReadAll(userFolder / "profiles.xml");
    names = ProfileNames(xml);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()),
              (std::vector<std::string>{"Bob", "Cy", "Dan", "Eve"}))
        << xml;
    // The next profile is the selected one now.
    EXPECT_NE(xml.find("currentProfile=\"Bob\""), std::string::npos) << xml;
    log = Log();
    EXPECT_NE(log.find("Screen state 13 -> 15"), std::string::npos) << log;
    EXPECT_NE(log.find("Screen state 15 -> 13"), std::string::npos) << log;
    EXPECT_NE(log.find("Screen state 13 -> 7"), std::string::npos) << log;
}

TEST_F(ProfilesBinaryTest, OptionsStoreVolumesAndWindowModeThenPlayAsksForAName)
{
    // A real X server (virtual) has a screen the window fits on, so both modes work.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::filesystem::create_directories(userFolder);
    std::ofstream(userFolder / "profiles.xml")
        << R"(<Profiles currentProfile="Player01234567890123456789"><Profile name="Player01234567890123456789" )"
           R"(version="4"><fs v="0"/><music v="1"/><sound v="1"/></Profile></Profiles>)";
    std::string output;
    ASSERT_EQ(Play(std::string(kSkipToMainMenu) + "wait 0.3\nclick " + kMenuOptions + "\nwait 1.0\n" +
                       "screenshot options.png\n"
                       // music - twice, sound - once, then full screen.
                       "click 308 278\nwait 0.2\nclick 308 278\nwait 0.2\nclick 308 206\nwait 0.2\n"
                       "click 652 410\nwait 0.5\nscreenshot options_fs.png\n"
                       // back to a window, then "ok".
                       "click 392 410\nwait 0.5\nclick 642 645\nwait 1.0\n"
                       // No named profile: "play" asks for a name first.
                       "click " + kMenuPlay + "\nwait_state 14 5\nwait 0.3\ntext Zo\nwait 0.2\n" +
                       "screenshot name_entry.png\nclick " + kEntryOk + "\nwait 0.5\nquit\n",
                   output, "SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1920x1080x24'"),
              0)
        << output;
    const std::string log = Log();
    size_t at = 0;
    for (const char* line : {"SwitchWindowMode(false)", "SwitchWindowMode(true)", "Screen state 7 -> 14",
                             "Screen state 14 -> 7"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
    const std::string xml = ReadAll(userFolder / "profiles.xml");
    // The placeholder's record holds the volumes and the mode chosen.
    const size_t placeholder = xml.find("<Profile name=\"Player01234567890123456789\"");
    ASSERT_NE(placeholder, std::string::npos) << xml;
    const std::string record = xml.substr(placeholder, xml.find("</Profile>", placeholder) - placeholder);
    EXPECT_NEAR(StoredValue(record, "music"), 0.5, 1e-6) << record;
    EXPECT_NEAR(StoredValue(record, "sound"), 0.75, 1e-6) << record;
    EXPECT_NE(record.find("<fs v=\"0\"/>"), std::string::npos) << record;
    // The name typed after the offered one became the current profile.
    EXPECT_NE(xml.find("currentProfile=\"Player1Zo\""), std::string::npos) << xml;
}

} // namespace
