// The velmora command with the real libtarnwick.so, run as a user runs it on a copy of
// the fixture installation: the library found beside the command and shown in the
// Control Panel, and a restart from inside an applet that loads and starts it afresh.
#include "host/RestartScreen.h"
#include "platform/gdi/Png.h"

#include "tests/applet/DrawnIcon.h"
#include "tests/applet/FixtureDrive.h"
#include "tests/host/tarnwick/LoadedTarnwick.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <array>

namespace velmora {
namespace {

constexpr std::array FixtureFiles{"WIN.INI", "SYSTEM.INI", "PROGMAN.INI"};

class AppletSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        drive_ = testing::CopyFixtureDrive(folder_);
        testing::LoadedTarnwick tarnwick;
        icon_.emplace(win::LoadIcon(tarnwick.Instance(), "MAINICON"));
    }

    CommandResult Velmora(std::vector<std::string> arguments, const std::string& script)
    {
        std::vector<std::string> all{"--script", folder_.Write("script.txt", script).string(), "--drive",
                                     "C=" + drive_.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return RunCommand(VELMORA_COMMAND, all,
                          {{"XDG_DATA_HOME", folder_.Path("data").string()},
                           {"VELMORA_TEST_APPLET_LOG", folder_.Path("calls.log").string()}},
                          folder_.Path(""));
    }

    std::string Out(const char* name) const { return folder_.Path(name).string(); }

    bool ShowsVelmorasIcon(const char* screenshot) const { return icon_->FindIn(ReadPng(Out(screenshot))).has_value(); }

    void ExpectFixtureUntouched() const
    {
        for (const char* file : FixtureFiles)
            EXPECT_EQ(ReadFile(drive_ / "WINDOWS" / file),
                      ReadFile(std::filesystem::path(APPLET_FIXTURE_DIR) / "WINDOWS" / file))
                << file;
        EXPECT_FALSE(std::filesystem::exists(drive_ / "WINDOWS" / "tarnwick.ini"));
    }

    TestFolder folder_;
    std::filesystem::path drive_;
    std::optional<testing::DrawnIcon> icon_;
};

TEST_F(AppletSession, FindsTheLibraryBesideTheCommandAndShowsItsApplet)
{
    // The session opens the Velmora dialog at start; Esc closes it and shows the panel.
    CommandResult run = Velmora({}, "key Esc\nscreenshot " + Out("shot.png") + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(ShowsVelmorasIcon("shot.png"));
    ExpectFixtureUntouched();
}

TEST_F(AppletSession, ARestartLoadsAndStartsTheLibraryAgain)
{
    CommandResult run =
        Velmora({"--applet", TARNWICK_LIBRARY, "--applet", TEST_APPLET_DIALOG, "--open", "Dialog Tester"},
                "key r\nscreenshot " + Out("black.png") + "\nwait " + std::to_string(RestartBlackout) +
                    "\nscreenshot " + Out("restarted.png") + "\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder_.ReadLines("calls.log"),
              (std::vector<std::string>{"INIT", "DBLCLK", "DIALOG open", "RESTART", "WEP 1", "INIT", "DBLCLK",
                                        "DIALOG open", "DIALOG closed", "DBLCLK done", "WEP 0"}));
    // Between the two sessions the screen was black.
    Bitmap black = ReadPng(Out("black.png"));
    std::size_t lit = 0;
    for (int y = 0; y < black.Height(); ++y)
        for (int x = 0; x < black.Width(); ++x)
            lit += (black.At(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_EQ(lit, 0u);
    EXPECT_TRUE(ShowsVelmorasIcon("restarted.png"));
    ExpectFixtureUntouched();
}

} // namespace
} // namespace velmora
