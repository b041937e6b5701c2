// The headless display running scripts against the real window system: the input each
// command makes, exact virtual time, screenshots and dumps, and how a script ends.
#include "platform/display/HeadlessDisplay.h"

#include "platform/display/ScriptParser.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Png.h"
#include "platform/user/WinUser.h"
#include "platform/user/WindowDetails.h"
#include "platform/user/WindowSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace velmora;

namespace {

struct Received {
    win::UINT message;
    win::WPARAM wParam;
    int x; // client coordinates for mouse messages, else 0
    int y;
    win::DWORD time;

    friend bool operator==(const Received&, const Received&) = default;
};

void PrintTo(const Received& r, std::ostream* out)
{
    *out << "{0x" << std::hex << r.message << ", 0x" << r.wParam << std::dec << ", " << r.x << ", " << r.y << ", t"
         << r.time << "}";
}

std::vector<Received>* received = nullptr;

bool Recorded(win::UINT message)
{
    return (message >= win::WM_KEYFIRST && message <= win::WM_KEYLAST) ||
           (message >= win::WM_MOUSEFIRST && message <= win::WM_MOUSELAST) || message == win::WM_TIMER;
}

win::LRESULT TargetProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message == win::RegisterWindowMessage(DescribeWindowMessageName)) {
        auto* details = reinterpret_cast<WindowDetails*>(lParam);
        details->name = "Target1";
        details->checked = true;
        details->color = 0x000000FF;
        return win::TRUE;
    }
    if (Recorded(message) && received != nullptr) {
        bool mouse = message >= win::WM_MOUSEFIRST && message <= win::WM_MOUSELAST;
        auto packed = static_cast<win::DWORD>(lParam);
        received->push_back({message, wParam, mouse ? static_cast<std::int16_t>(win::LOWORD(packed)) : 0,
                             mouse ? static_cast<std::int16_t>(win::HIWORD(packed)) : 0, win::GetTickCount()});
    }
    if (message == win::WM_PAINT) {
        win::PAINTSTRUCT paint;
        win::HDC dc = win::BeginPaint(window, &paint);
        win::RECT square{10, 10, 20, 20};
        win::HBRUSH red = win::CreateSolidBrush(win::RGB(255, 0, 0));
        win::FillRect(dc, &square, red);
        win::DeleteObject(red);
        win::EndPaint(window, &paint);
        return 0;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}

class HeadlessDisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        received = &received_;
        folder_ = std::filesystem::path(testing::TempDir()) / ("velmora-headless-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        received = nullptr;
        std::filesystem::remove_all(folder_);
    }

    // Runs the script on a fresh window system with one target window: a popup at
    // (100, 50), 200 x 100, with no frame, so client and screen differ by (100, 50).
    void Run(const std::string& script, const std::function<void(win::HWND)>& prepare = {})
    {
        std::istringstream text(script);
        display_ = std::make_unique<HeadlessDisplay>(ParseScript(text));
        WindowSystem windows(*display_);
        win::WNDCLASS windowClass;
        windowClass.style = win::CS_DBLCLKS;
        windowClass.lpfnWndProc = TargetProc;
        windowClass.hbrBackground = static_cast<win::HBRUSH>(win::COLOR_WINDOW + 1);
        windowClass.lpszClassName = "ScriptTarget";
        win::RegisterClass(&windowClass);
        win::HWND target = win::CreateWindow("ScriptTarget", "Target", win::WS_POPUP | win::WS_VISIBLE, 100, 50, 200,
                                             100, win::HWND{}, win::HMENU{}, win::HINSTANCE{}, nullptr);
        win::SetFocus(target);
        if (prepare)
            prepare(target);
        win::MSG message;
        while (win::GetMessage(&message, win::HWND{}, 0, 0)) {
            win::TranslateMessage(&message);
            win::DispatchMessage(&message);
        }
        screen_ = windows.Screen();
        endTime_ = win::GetTickCount();
    }

    std::vector<Received> Only(std::initializer_list<win::UINT> messages) const
    {
        std::vector<Received> kept;
        for (const Received& r : received_)
            if (std::find(messages.begin(), messages.end(), r.message) != messages.end())
                kept.push_back(r);
        return kept;
    }

    std::filesystem::path folder_;
    std::unique_ptr<HeadlessDisplay> display_;
    std::vector<Received> received_;
    Bitmap screen_;
    win::DWORD endTime_ = 0;
};

TEST_F(HeadlessDisplayTest, ClicksAtScreenPointsArriveInClientCoordinates)
{
    Run("click 110 60\nclick 150 90 right\ndblclick 120 70\n");
    using namespace win;
    EXPECT_EQ(Only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDBLCLK}),
              (std::vector<Received>{{WM_LBUTTONDOWN, MK_LBUTTON, 10, 10, 0},
                                     {WM_LBUTTONUP, 0, 10, 10, 0},
                                     {WM_RBUTTONDOWN, MK_RBUTTON, 50, 40, 0},
                                     {WM_RBUTTONUP, 0, 50, 40, 0},
                                     {WM_LBUTTONDOWN, MK_LBUTTON, 20, 20, 0},
                                     {WM_LBUTTONUP, 0, 20, 20, 0},
                                     {WM_LBUTTONDBLCLK, MK_LBUTTON, 20, 20, 0},
                                     {WM_LBUTTONUP, 0, 20, 20, 0}}));
}

TEST_F(HeadlessDisplayTest, PressAndReleaseAreSeparateCommands)
{
    Run("down 110 60\nmove 130 80\nup 130 80\n");
    using namespace win;
    EXPECT_EQ(Only({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}),
              (std::vector<Received>{{WM_MOUSEMOVE, 0, 10, 10, 0},
                                     {WM_LBUTTONDOWN, MK_LBUTTON, 10, 10, 0},
                                     {WM_MOUSEMOVE, MK_LBUTTON, 30, 30, 0},
                                     {WM_LBUTTONUP, 0, 30, 30, 0}}));
}

TEST_F(HeadlessDisplayTest, KeysPressTheirModifiersAroundThem)
{
    Run("key Shift+Tab\nkey Alt+H\n");
    // Whether a key comes as WM_KEY... or WM_SYSKEY... is the window system's affair; the
    // order of presses and releases is the script's.
    std::vector<std::pair<bool, win::UINT>> keys;
    for (const Received& r : Only({win::WM_KEYDOWN, win::WM_KEYUP, win::WM_SYSKEYDOWN, win::WM_SYSKEYUP}))
        keys.emplace_back(r.message == win::WM_KEYDOWN || r.message == win::WM_SYSKEYDOWN, r.wParam);
    using namespace win;
    EXPECT_EQ(keys, (std::vector<std::pair<bool, UINT>>{{true, VK_SHIFT},
                                                        {true, VK_TAB},
                                                        {false, VK_TAB},
                                                        {false, VK_SHIFT},
                                                        {true, VK_MENU},
                                                        {true, 'H'},
                                                        {false, 'H'},
                                                        {false, VK_MENU}}));
    EXPECT_EQ(Only({WM_SYSKEYDOWN}).size(), 2u); // Alt and H, as the menu key combination
}

TEST_F(HeadlessDisplayTest, TypedTextArrivesAsCharactersKeyByKeyWhereTheKeyboardHasKeys)
{
    Run("type Hi!\ntype caf\xC3\xA9\n");
    std::string characters;
    for (const Received& r : Only({win::WM_CHAR}))
        characters += static_cast<char>(r.wParam);
    EXPECT_EQ(characters, "Hi!caf\xE9");
    // "H" comes as Shift, H; the é, which has no key, as a character alone.
    std::vector<Received> downs = Only({win::WM_KEYDOWN});
    ASSERT_GE(downs.size(), 2u);
    EXPECT_EQ(downs[0].wParam, win::VK_SHIFT);
    EXPECT_EQ(downs[1].wParam, 'H');
    EXPECT_EQ(downs.size(), 8u); // Shift H, I, Shift 1, C, A, F
}

TEST_F(HeadlessDisplayTest, WaitingMovesTheVirtualClockAndStopsAtEachTimer)
{
    Run("wait 1000\nclick 110 60\n", [](win::HWND target) { win::SetTimer(target, 1, 300, nullptr); });
    std::vector<Received> timers = Only({win::WM_TIMER});
    ASSERT_EQ(timers.size(), 3u);
    EXPECT_EQ(timers[0].time, 300u);
    EXPECT_EQ(timers[1].time, 600u);
    EXPECT_EQ(timers[2].time, 900u);
    EXPECT_EQ(Only({win::WM_LBUTTONDOWN}).at(0).time, 1000u);
    EXPECT_EQ(endTime_, 1000u);
}

TEST_F(HeadlessDisplayTest, TakesAScreenshotOfThePaintedScreen)
{
    std::filesystem::path shot = folder_ / "shot.png";
    Run("screenshot " + shot.string() + "\n");
    Bitmap picture = ReadPng(shot);
    EXPECT_EQ(picture, screen_);
    EXPECT_EQ(picture.At(115, 65), PixelFromColor(win::RGB(255, 0, 0))); // the window has painted
    EXPECT_EQ(picture.At(5, 5), PixelFromColor(win::GetSysColor(win::COLOR_BACKGROUND)));
}

TEST_F(HeadlessDisplayTest, DumpsTheWindowsWithTheDetailsTheyGive)
{
    std::filesystem::path dump = folder_ / "tree.json";
    Run("dump " + dump.string() + "\n");
    std::ifstream in(dump);
    nlohmann::json tree = nlohmann::json::parse(in);
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0]["class"], "ScriptTarget");
    EXPECT_EQ(tree[0]["name"], "Target1");
    EXPECT_EQ(tree[0]["text"], "Target");
    EXPECT_EQ(tree[0]["rect"], nlohmann::json({100, 50, 300, 150}));
    EXPECT_EQ(tree[0]["visible"], true);
    EXPECT_EQ(tree[0]["focused"], true);
    EXPECT_EQ(tree[0]["checked"], true);
    EXPECT_EQ(tree[0]["color"], "#ff0000");
}

TEST_F(HeadlessDisplayTest, AnEmptyScriptEndsTheSessionAtOnce)
{
    Run("");
    EXPECT_TRUE(received_.empty());
    EXPECT_EQ(endTime_, 0u);
    EXPECT_TRUE(display_->ScriptDone());
}

TEST_F(HeadlessDisplayTest, QuitEndsTheSessionBeforeTheRestOfTheScript)
{
    Run("click 110 60\nquit\nclick 120 70\n");
    EXPECT_EQ(Only({win::WM_LBUTTONDOWN}).size(), 1u);
    EXPECT_FALSE(display_->ScriptDone());
}

TEST_F(HeadlessDisplayTest, AnOutputThatFailsEndsTheSessionNamingItsLine)
{
    Run("click 110 60\nscreenshot /nonexistent-velmora/shot.png\nclick 120 70\n");
    ASSERT_TRUE(display_->Failure().has_value());
    EXPECT_EQ(display_->Failure()->rfind("line 2: ", 0), 0u) << *display_->Failure();
    EXPECT_NE(display_->Failure()->find("/nonexistent-velmora/shot.png"), std::string::npos) << *display_->Failure();
    EXPECT_EQ(Only({win::WM_LBUTTONDOWN}).size(), 1u);
}

TEST_F(HeadlessDisplayTest, KeepsTheBeepsItWasAskedFor)
{
    Run("", [](win::HWND) {
        win::MessageBeep(win::MB_ICONHAND);
        win::MessageBeep(0xFFFF);
    });
    EXPECT_EQ(display_->Beeps(), (std::vector<win::UINT>{win::MB_ICONHAND, 0xFFFF}));
}

} // namespace
