// CPLAPPLET's CPL_DBLCLK and WEP with the real dialog, in the test's own headless window
// system: the entry answers only after the dialog has closed, a second opening reads what
// the first one's OK wrote, and WEP leaves neither the application nor the icon behind.
#include "applet/Cpl.h"
#include "platform/display/WindowDump.h"
#include "platform/display/WindowTree.h"
#include "platform/kernel/DriveTable.h"
#include "platform/kernel/ProfileStore.h"
#include "platform/kernel/WindowsDirectory.h"
#include "platform/user/WinUser.h"
#include "platform/user/WindowSystem.h"

#include "tests/applet/FixtureDrive.h"
#include "tests/host/tarnwick/LoadedTarnwick.h"
#include "tests/platform/user/TestDisplay.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

using Json = nlohmann::json;

// Places in the 640 x 480 screen, where the dialog opens centred.
constexpr win::POINT OkButton{162, 373};
constexpr win::POINT CancelButton{230, 373};
constexpr win::POINT EnableWarning{142, 305};

// The dump of one control of the dialog, by its designer name.
Json ControlNamed(const std::string& name)
{
    std::function<const Json*(const Json&)> find = [&](const Json& windows) -> const Json* {
        for (const Json& window : windows) {
            if (window.value("name", "") == name)
                return &window;
            if (window.contains("children"))
                if (const Json* found = find(window["children"]))
                    return found;
        }
        return nullptr;
    };
    Json tree = Json::parse(WindowTreeToJson(ReadWindowTree()).dump());
    const Json* found = find(tree);
    return found != nullptr ? *found : Json{};
}

class DoubleClick : public ::testing::Test {
protected:
    void SetUp() override
    {
        drive_ = testing::CopyFixtureDrive(folder_);
        SessionDrives().Set('C', drive_);
        SetWindowsDirectory("C:\\WINDOWS");
        ProfileStore::Session().Forget();
        system_.emplace(display_);
        tarnwick_.emplace();
    }
    void TearDown() override
    {
        tarnwick_.reset();
        system_.reset();
        SessionDrives().Remove('C');
    }

    // Sends CPL_DBLCLK; the steps queued before run while the dialog is up.
    win::LONG Open()
    {
        answered_ = false;
        win::LONG answer = tarnwick_->Send(win::CPL_DBLCLK, 0, 0);
        answered_ = true;
        return answer;
    }
    // A step that notes whether the dialog is up and the entry has not answered yet.
    void ExpectDialogUp()
    {
        display_.Then([this](WindowSystem&) {
            win::HWND form = win::FindWindow("TForm1", "Velmora");
            EXPECT_NE(form, win::HWND{});
            EXPECT_TRUE(win::IsWindowVisible(form));
            EXPECT_FALSE(answered_);
            ++seenUp_;
        });
    }
    void Click(win::POINT point) { display_.Click(point.x, point.y); }

    TestFolder folder_;
    std::filesystem::path drive_;
    test::TestDisplay display_;
    std::optional<WindowSystem> system_;
    std::optional<testing::LoadedTarnwick> tarnwick_;
    bool answered_ = false;
    int seenUp_ = 0;
};

TEST_F(DoubleClick, AnswersZeroOnlyAfterCancelClosedTheDialog)
{
    ExpectDialogUp();
    Click(CancelButton);
    EXPECT_EQ(Open(), 0);
    EXPECT_EQ(seenUp_, 1);
    EXPECT_EQ(win::FindWindow("TForm1", nullptr), win::HWND{});
    EXPECT_EQ(ReadFile(drive_ / "WINDOWS" / "WIN.INI"),
              ReadFile(std::filesystem::path(APPLET_FIXTURE_DIR) / "WINDOWS" / "WIN.INI"));
}

TEST_F(DoubleClick, AnswersZeroOnlyAfterOkAndTheQuestionClosedTheDialog)
{
    ExpectDialogUp();
    Click(OkButton);
    display_.Then([this](WindowSystem&) {
        EXPECT_NE(win::FindWindow("TMessageForm", "Confirm"), win::HWND{});
        EXPECT_FALSE(answered_);
    });
    display_.Key(win::VK_ESCAPE);
    EXPECT_EQ(Open(), 0);
    EXPECT_EQ(seenUp_, 1);
    EXPECT_EQ(win::FindWindow("TForm1", nullptr), win::HWND{});
}

TEST_F(DoubleClick, ASecondOpeningShowsWhatTheFirstOkWrote)
{
    Click(EnableWarning);
    Click(OkButton);
    display_.Key(win::VK_ESCAPE);
    EXPECT_EQ(Open(), 0);
    std::optional<Json> shown;
    display_.Then([&](WindowSystem&) { shown = ControlNamed("EnableWarning"); });
    Click(CancelButton);
    EXPECT_EQ(Open(), 0);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ((*shown)["checked"], false);
}

TEST_F(DoubleClick, WepAfterTheDialogLeavesNoApplicationAndNoIcon)
{
    Click(CancelButton);
    EXPECT_EQ(Open(), 0);
    win::HICON icon = win::LoadIcon(tarnwick_->Instance(), "MAINICON");
    ASSERT_NE(icon, win::HICON{});
    EXPECT_EQ(tarnwick_->Wep(win::WEP_FREE_DLL), 1);
    EXPECT_EQ(win::LoadIcon(tarnwick_->Instance(), "MAINICON"), win::HICON{});
    EXPECT_EQ(win::DestroyIcon(icon), win::FALSE);
    // The application went with every window it owned.
    EXPECT_EQ(WindowTreeToJson(ReadWindowTree()).dump(), "[]");
}

} // namespace
} // namespace velmora
