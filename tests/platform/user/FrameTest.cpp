// The frame of top-level windows: where each part lies (WM_NCHITTEST), how it looks in
// its active and inactive colours, and the system menu, whose Close (by click, double
// click on the box, or Alt+Space then C) sends WM_SYSCOMMAND SC_CLOSE and then WM_CLOSE.
#include "WindowSystemTest.h"

namespace velmora::test {
namespace {

using namespace win;

class Frames : public WindowSystemTest {
protected:
    // A dialog at (100, 100), 300 x 200: frame 4 pixels, caption bar rows 104-121, the
    // system-menu box columns 104-121, the client from (104, 123).
    void SetUp() override
    {
        dialog_ = Make("dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {100, 100, 400, 300}, HWND{},
                       WS_EX_DLGMODALFRAME);
        DrainMessages();
        Log().Clear();
    }

    // Asks the window directly, without moving the pointer. The point is in screen coordinates, x
    // in the low word of the lParam and y in the high word.
    LRESULT HitAt(HWND hwnd, int x, int y)
    {
        return SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }

    // Keeps the messages that trace a close, from the command to the end of the window. Take
    // empties the log, so a second call returns only what has arrived since the first.
    std::vector<Logged> Commands()
    {
        std::vector<Logged> commands;
        for (const Logged& entry : Log().Take())
            if (entry.message == WM_SYSCOMMAND || entry.message == WM_CLOSE || entry.message == WM_DESTROY)
                commands.push_back(entry);
        return commands;
    }

    // Looks for a visible top-level window of class "#32768", the class Windows uses for menus,
    // and returns null when no menu is open.
    HWND MenuWindow()
    {
        HWND found{};
        EnumWindows(
            [](HWND hwnd, LPARAM lParam) -> BOOL {
                char name[16];
                GetClassName(hwnd, name, sizeof name);
                if (std::string(name) == "#32768" && IsWindowVisible(hwnd)) {
                    *reinterpret_cast<HWND*>(lParam) = hwnd;
                    // FALSE ends the enumeration at the first match; TRUE below goes on to the
                    // next window.
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    HWND dialog_{};
};

TEST_F(Frames, HitTestNamesEachPart)
{
    struct Case {
        POINT at;
        LRESULT hit;
    };
    // The points come in pairs on both sides of an edge. Left and top belong to the window, right
    // and bottom do not: x = 100 is border and 99 is outside, while (400, 300) is already nowhere.
    // Row 122, just under the bar, still counts as caption, and the client begins at 123.
    const std::vector<Case> dialogCases{
        {{99, 150}, HTNOWHERE},  {{100, 150}, HTBORDER},  {{103, 150}, HTBORDER},  {{104, 150}, HTCLIENT},
        {{110, 110}, HTSYSMENU}, {{121, 121}, HTSYSMENU}, {{122, 110}, HTCAPTION}, {{250, 122}, HTCAPTION},
        {{250, 123}, HTCLIENT},  {{395, 295}, HTCLIENT},  {{396, 296}, HTBORDER},  {{400, 300}, HTNOWHERE},
    };
    for (const Case& point : dialogCases) {
        SCOPED_TRACE(testing::Message() << point.at.x << "," << point.at.y);
        EXPECT_EQ(HitAt(dialog_, point.at.x, point.at.y), point.hit);
    }
    // The sizing frame tells edges and corners apart, where the dialog's frame answers HTBORDER
    // throughout. A corner reaches some way along the edge: (1, 10) is still HTTOPLEFT, while (1,
    // 75) is HTLEFT.
    HWND sizable = Make("sizable", WS_OVERLAPPEDWINDOW, {0, 0, 200, 150});
    const std::vector<Case> sizingCases{
        {{1, 1}, HTTOPLEFT},      {{100, 1}, HTTOP},        {{198, 1}, HTTOPRIGHT}, {{1, 75}, HTLEFT},
        {{198, 75}, HTRIGHT},     {{1, 148}, HTBOTTOMLEFT}, {{100, 148}, HTBOTTOM}, {{198, 148}, HTBOTTOMRIGHT},
        {{1, 10}, HTTOPLEFT},     {{10, 10}, HTSYSMENU},    {{100, 10}, HTCAPTION}, {{160, 10}, HTMINBUTTON},
        {{190, 10}, HTMAXBUTTON}, {{100, 75}, HTCLIENT},
    };
    for (const Case& point : sizingCases) {
        SCOPED_TRACE(testing::Message() << point.at.x << "," << point.at.y);
        EXPECT_EQ(HitAt(sizable, point.at.x, point.at.y), point.hit);
    }
}

TEST_F(Frames, CaptionColoursFollowActivation)
{
    const Bitmap& screen = System().Screen();
    // The lambdas read the screen anew at each call, so the same pixel can be compared before and
    // after the activation changes.
    auto caption = [&] { return screen.At(200, 106); }; // the bar, left of the centred title
    auto frame = [&] { return screen.At(100, 150); };
    EXPECT_EQ(caption(), PixelFromColor(GetSysColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(frame(), PixelFromColor(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(screen.At(107, 112), PixelFromColor(GetSysColor(COLOR_WINDOWFRAME))); // the system-menu bar's outline
    // Lies clear of the dialog, from x = 500 on, so the caption changes because of the activation
    // and not because it is covered.
    Make("other", WS_POPUP | WS_VISIBLE, {500, 0, 600, 100});
    EXPECT_EQ(caption(), PixelFromColor(GetSysColor(COLOR_INACTIVECAPTION)));
}

TEST_F(Frames, DoubleClickOnTheSystemMenuBoxCloses)
{
    Display().Click(110, 110);
    // Short enough for the two clicks to make a double click; the test below waits 1000 to avoid
    // just that.
    Display().Wait(100);
    Display().Click(110, 110);
    RunMessageLoop();
    // The first click opens the menu, and its command carries the hit-test code in the low bits of
    // SC_MOUSEMENU. The second click closes the window, with no menu left open.
    EXPECT_TRUE(SequenceIs(Commands(), {{"dialog", WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU},
                                        {"dialog", WM_SYSCOMMAND, SC_CLOSE},
                                        {"dialog", WM_CLOSE},
                                        {"dialog", WM_DESTROY}}));
    EXPECT_FALSE(IsWindow(dialog_));
    EXPECT_EQ(MenuWindow(), HWND{});
}

TEST_F(Frames, SystemMenuCloseItemCloses)
{
    // Filled in by the step below and read again after the loop, so both must live outside the
    // lambda.
    HWND menu{};
    RECT menuRect{};
    Display().Click(110, 110);
    Display().Wait(1000); // long past a double click
    // The step runs while the menu is open. An ASSERT that fails inside it leaves just the lambda,
    // not the whole test.
    Display().Then([&](WindowSystem&) {
        menu = MenuWindow();
        ASSERT_NE(menu, HWND{});
        GetWindowRect(menu, &menuRect);
        EXPECT_EQ(menuRect.left, 104); // below the box, at its left
        EXPECT_EQ(menuRect.top, 123);
        // A dialog's menu: Move, then Close; the second row is Close.
        int rowHeight = GetSystemMetrics(SM_CYMENU);
        // One pixel past the top edge, one whole row down, then half a row. With rows of 20 and a
        // top of 123, y is 123 + 1 + 20 + 10 = 154, in the middle of the second row, 144 to 163.
        int y = menuRect.top + 1 + rowHeight + rowHeight / 2;
        // The place to click is known only once the menu is open, so the input is injected from
        // within the step.
        System().InjectMouseMove(menuRect.left + 20, y);
        System().InjectMouseButton(menuRect.left + 20, y, PointerButton::Left, true);
        System().InjectMouseButton(menuRect.left + 20, y, PointerButton::Left, false);
    });
    RunMessageLoop();
    EXPECT_TRUE(SequenceIs(Commands(), {{"dialog", WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU},
                                        {"dialog", WM_SYSCOMMAND, SC_CLOSE},
                                        {"dialog", WM_CLOSE},
                                        {"dialog", WM_DESTROY}}));
    EXPECT_FALSE(IsWindow(menu));
}

TEST_F(Frames, AltSpaceOpensTheMenuAndItsMnemonicChooses)
{
    struct Case {
        const char* description;
        UINT key;
        bool closes;
    };
    // Esc has to come first: it leaves the dialog standing for the second pass, whereas C destroys
    // it.
    for (const Case& choice : {Case{"Esc cancels", VK_ESCAPE, false}, Case{"C closes", 'C', true}}) {
        SCOPED_TRACE(choice.description);
        Display().Key(VK_SPACE, {VK_MENU});
        Display().Then([&](WindowSystem&) { EXPECT_NE(MenuWindow(), HWND{}); });
        Display().Key(choice.key);
        RunMessageLoop();
        EXPECT_EQ(MenuWindow(), HWND{});
        EXPECT_EQ(IsWindow(dialog_) == FALSE, choice.closes);
        bool closed = false;
        // Commands empties the log, so each pass judges its own messages and a WM_CLOSE cannot
        // carry over.
        for (const Logged& entry : Commands())
            closed = closed || entry.message == WM_CLOSE;
        EXPECT_EQ(closed, choice.closes);
    }
}

TEST_F(Frames, TheOpenMenuNeverTakesTheActivation)
{
    std::vector<HWND> active;
    Display().Key(VK_SPACE, {VK_MENU});
    Display().Then([&](WindowSystem&) {
        HWND menu = MenuWindow();
        ASSERT_NE(menu, HWND{});
        // SW_SHOWNORMAL, and SetWindowPos without SWP_NOACTIVATE, would activate an ordinary
        // window; the dialog must stay active through both.
        ShowWindow(menu, SW_SHOWNORMAL);
        active.push_back(GetActiveWindow());
        SetWindowPos(menu, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        active.push_back(GetActiveWindow());
    });
    Display().Key(VK_ESCAPE);
    RunMessageLoop();
    EXPECT_EQ(active, (std::vector<HWND>{dialog_, dialog_}));
    EXPECT_EQ(GetActiveWindow(), dialog_);
}

TEST_F(Frames, ClosingTheMenuPutsBackWhatItCovered)
{
    const Bitmap& screen = System().Screen();
    // A copy, since `screen` refers to the live bitmap and would change along with it.
    std::vector<Pixel> before(screen.Pixels().begin(), screen.Pixels().end());
    Display().Key(VK_SPACE, {VK_MENU});
    Display().Then([&](WindowSystem&) {
        std::vector<Pixel> open(screen.Pixels().begin(), screen.Pixels().end());
        // Proves that the menu did paint something; otherwise the comparison at the end would hold
        // even if no menu had opened.
        EXPECT_NE(open, before);
    });
    Display().Key(VK_ESCAPE);
    RunMessageLoop();
    std::vector<Pixel> after(screen.Pixels().begin(), screen.Pixels().end());
    EXPECT_EQ(after, before);
}

TEST_F(Frames, DraggingTheCaptionMovesTheWindow)
{
    // The press lands on the caption bar, to the right of the system-menu box, so it starts a
    // move.
    Display().Then([](WindowSystem& system) {
        system.InjectMouseMove(250, 110);
        system.InjectMouseButton(250, 110, PointerButton::Left, true);
    });
    Display().Move(280, 150);
    Display().Then([](WindowSystem& system) { system.InjectMouseButton(280, 150, PointerButton::Left, false); });
    RunMessageLoop();
    RECT rect;
    GetWindowRect(dialog_, &rect);
    // The pointer went from (250, 110) to (280, 150), so the window moves by 30 and 40: left 100
    // becomes 130, top 100 becomes 140, and the size stays 300 x 200.
    EXPECT_EQ(rect, (RECT{130, 140, 430, 340}));
    EXPECT_EQ(GetCapture(), HWND{});
}

TEST_F(Frames, MenuMoveMovesByTheArrowKeysUntilEnterOrBackOnEsc)
{
    struct Case {
        UINT ending;
        RECT expected;
    };
    // Both passes expect the same place, and their order matters. Two steps right and one up, 8
    // pixels each, take (100, 100) to (116, 92), which Enter keeps. The second pass starts there,
    // moves on to (132, 84), and Esc puts it back at (116, 92).
    for (const Case& move : {Case{VK_RETURN, {116, 92, 416, 292}}, Case{VK_ESCAPE, {116, 92, 416, 292}}}) {
        SCOPED_TRACE(move.ending == VK_RETURN ? "Enter keeps the place" : "Esc goes back");
        Display().Key(VK_SPACE, {VK_MENU});
        // The mnemonic of Move, after which the arrow keys move the window and no longer the
        // choice in the menu.
        Display().Key('M');
        Display().Key(VK_RIGHT);
        Display().Key(VK_RIGHT);
        Display().Key(VK_UP);
        Display().Key(move.ending);
        RunMessageLoop();
        RECT rect;
        GetWindowRect(dialog_, &rect);
        EXPECT_EQ(rect, move.expected);
        // Either ending has to release the mouse capture.
        EXPECT_EQ(GetCapture(), HWND{});
    }
}

} // namespace
} // namespace velmora::test
