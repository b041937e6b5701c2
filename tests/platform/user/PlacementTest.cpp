// Showing, hiding, moving and restacking windows, and the coordinates that follow.
#include "WindowSystemTest.h"

namespace velmora::test {
namespace {

using namespace win;

// One ShowWindow call: the window is made with the given style, the command is applied, and the
// rest is what must follow.
struct ShowCase {
    const char* description;
    DWORD style;
    int command;
    // Serves twice: it is the value ShowWindow must return and the visibility a handler must still
    // see while WM_SHOWWINDOW is being handled.
    BOOL wasVisible;
    // The whole sequence in order; an empty list means that the call must send nothing.
    std::vector<Expected> expected;
    bool activeAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShowCase. Without it a failing case would be reported as raw bytes instead of its description.
void PrintTo(const ShowCase& show, std::ostream* out)
{
    *out << show.description;
}

class Show : public WindowSystemTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(Show, SendsShowWindowBeforeReturningAndOnlyWhenVisibilityChanges)
{
    const ShowCase& show = GetParam();
    HWND hwnd = Make("w", show.style, {10, 10, 110, 60});
    // Making a visible window sends messages of its own. They are emptied and the log cleared, so
    // that only what ShowWindow causes is compared.
    DrainMessages();
    Log().Clear();
    // Stays empty when WM_SHOWWINDOW never arrives, which keeps "not sent" apart from "sent while
    // hidden".
    std::optional<bool> visibleDuringShowWindow;
    Log().On(hwnd, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_SHOWWINDOW)
            visibleDuringShowWindow = IsWindowVisible(h) != FALSE;
        // The handler only watches: it gives no answer of its own for any message.
        return std::nullopt;
    });
    EXPECT_EQ(ShowWindow(hwnd, show.command), show.wasVisible);
    // No message loop has run since the call, so everything expected here must have been sent from
    // inside ShowWindow.
    EXPECT_TRUE(SequenceIs(Log().Take(), show.expected));
    // Holds because SW_HIDE is the only hiding command among the cases; a new command that also
    // hides would need this line changed.
    EXPECT_EQ(IsWindowVisible(hwnd), show.command != SW_HIDE);
    // The visibility changes only after WM_SHOWWINDOW has been handled.
    if (visibleDuringShowWindow) {
        EXPECT_EQ(*visibleDuringShowWindow, show.wasVisible != FALSE);
    }
    EXPECT_EQ(GetActiveWindow() == hwnd, show.activeAfter);
}

// The order differs by direction: showing activates between WM_WINDOWPOSCHANGING and
// WM_WINDOWPOSCHANGED, while hiding deactivates after both. WM_NCPAINT is expected only for the
// WS_BORDER window, as a bare WS_POPUP has no frame to paint. The last two cases ask for the state
// the window already has.
INSTANTIATE_TEST_SUITE_P(
    Commands, Show,
    ::testing::Values(
        ShowCase{"hidden window shown and activated",
                 WS_POPUP,
                 SW_SHOW,
                 FALSE,
                 {{"w", WM_SHOWWINDOW, TRUE, 0},
                  {"w", WM_WINDOWPOSCHANGING},
                  {"w", WM_NCACTIVATE, TRUE},
                  {"w", WM_ACTIVATE, WA_ACTIVE},
                  {"w", WM_SETFOCUS},
                  {"w", WM_ERASEBKGND},
                  {"w", WM_WINDOWPOSCHANGED}},
                 true},
        ShowCase{"hidden window shown without activation",
                 WS_POPUP | WS_BORDER,
                 SW_SHOWNA,
                 FALSE,
                 {{"w", WM_SHOWWINDOW, TRUE, 0},
                  {"w", WM_WINDOWPOSCHANGING},
                  {"w", WM_NCPAINT},
                  {"w", WM_ERASEBKGND},
                  {"w", WM_WINDOWPOSCHANGED}},
                 false},
        ShowCase{"active window hidden",
                 WS_POPUP | WS_VISIBLE,
                 SW_HIDE,
                 TRUE,
                 {{"w", WM_SHOWWINDOW, FALSE, 0},
                  {"w", WM_WINDOWPOSCHANGING},
                  {"w", WM_WINDOWPOSCHANGED},
                  {"w", WM_NCACTIVATE, FALSE},
                  {"w", WM_ACTIVATE, WA_INACTIVE},
                  {"w", WM_KILLFOCUS}},
                 false},
        ShowCase{"hidden window hidden again: nothing at all", WS_POPUP, SW_HIDE, FALSE, {}, false},
        ShowCase{"visible active window shown again: nothing at all", WS_POPUP | WS_VISIBLE, SW_SHOW, TRUE, {}, true}));

TEST_F(WindowSystemTest, TopmostShowWithoutActivationKeepsActiveAndFocus)
{
    // The way a balloon hint shows itself: at a point, keeping its size, above the rest.
    HWND dialog = Make("dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, {100, 100, 400, 300}, HWND{}, WS_EX_DLGMODALFRAME);
    HWND edit = Make("edit", WS_CHILD | WS_VISIBLE, {10, 10, 100, 30}, dialog);
    // Made hidden at the origin with its final size of 143 by 61, since the later call supplies
    // only the position.
    HWND hint = Make("hint", WS_POPUP | WS_DISABLED, {0, 0, 143, 61});
    // Focus goes to the child so that the active window and the focus window differ and each can
    // be checked by itself.
    SetFocus(edit);
    DrainMessages();
    Log().Clear();
    // The two zeros are the size, which SWP_NOSIZE causes to be ignored.
    EXPECT_TRUE(SetWindowPos(hint, HWND_TOPMOST, 300, 179, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW));
    // No WM_ACTIVATE or WM_SETFOCUS may appear, and no WM_SIZE because the size is kept. WM_MOVE
    // carries the client origin, which equals the window's corner here as the hint has no border.
    EXPECT_TRUE(SequenceIs(Log().Take(), {{"hint", WM_WINDOWPOSCHANGING},
                                          {"hint", WM_ERASEBKGND},
                                          {"hint", WM_WINDOWPOSCHANGED},
                                          {"hint", WM_MOVE, 0, MAKELPARAM(300, 179)}}));
    RECT rect;
    GetWindowRect(hint, &rect);
    // The kept size gives the far corner: 300 + 143 = 443 and 179 + 61 = 240.
    EXPECT_EQ(rect, (RECT{300, 179, 443, 240}));
    EXPECT_TRUE(IsWindowVisible(hint));
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(GetWindowLong(hint, GWL_EXSTYLE) & WS_EX_TOPMOST, static_cast<LONG>(WS_EX_TOPMOST));

    // Windows activated or created later still lie beneath it.
    HWND later = Make("later", WS_POPUP | WS_VISIBLE, {0, 0, 640, 480});
    // Activation lifts the dialog over the newer window but not over the topmost hint, which
    // leaves hint, dialog, later from top to bottom.
    SetActiveWindow(dialog);
    EXPECT_EQ(GetTopWindow(HWND{}), hint);
    EXPECT_EQ(GetWindow(hint, GW_HWNDNEXT), dialog);
    EXPECT_EQ(GetWindow(dialog, GW_HWNDNEXT), later);
}

// One step in a chain of moves on a single window: each case starts from the rectangle the one
// before it left.
struct MoveCase {
    const char* description;
    RECT to;
    std::vector<Expected> expected;
};

TEST_F(WindowSystemTest, MoveWindowReportsWhatChanged)
{
    // The order of the cases matters. The first keeps the starting size of 100 by 50, the second
    // keeps the first one's corner, and the third repeats the second's rectangle. The one-pixel
    // border explains the numbers: the client origin is (20 + 1, 30 + 1), and a 200 by 100 window
    // has a client area of 198 by 98.
    const std::vector<MoveCase> cases{
        {"move only",
         {20, 30, 120, 80},
         {{"w", WM_WINDOWPOSCHANGING},
          {"w", WM_NCPAINT},
          {"w", WM_ERASEBKGND},
          {"w", WM_WINDOWPOSCHANGED},
          {"w", WM_MOVE, 0, MAKELPARAM(21, 31)}}},
        {"size only",
         {20, 30, 220, 130},
         {{"w", WM_WINDOWPOSCHANGING},
          {"w", WM_NCCALCSIZE},
          {"w", WM_NCPAINT},
          {"w", WM_ERASEBKGND},
          {"w", WM_WINDOWPOSCHANGED},
          {"w", WM_SIZE, SIZE_RESTORED, MAKELPARAM(198, 98)}}},
        {"neither", {20, 30, 220, 130}, {{"w", WM_WINDOWPOSCHANGING}, {"w", WM_WINDOWPOSCHANGED}}},
    };
    HWND hwnd = Make("w", WS_POPUP | WS_BORDER | WS_VISIBLE, {10, 10, 110, 60});
    DrainMessages();
    for (const MoveCase& move : cases) {
        SCOPED_TRACE(move.description);
        Log().Clear();
        // MoveWindow takes a width and height, not edges: the second case passes 220 - 20 = 200
        // and 130 - 30 = 100.
        MoveWindow(hwnd, move.to.left, move.to.top, move.to.right - move.to.left, move.to.bottom - move.to.top, TRUE);
        EXPECT_TRUE(SequenceIs(Log().Take(), move.expected));
        RECT rect;
        GetWindowRect(hwnd, &rect);
        EXPECT_EQ(rect, move.to);
        DrainMessages();
    }
}

TEST_F(WindowSystemTest, PositionChangingHandlerCanAlterTheChange)
{
    HWND hwnd = Make("w", WS_POPUP, {0, 0, 50, 50});
    // WM_WINDOWPOSCHANGING passes a pointer to the pending WINDOWPOS, so what the handler writes
    // there becomes the position used.
    Log().On(hwnd, [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_WINDOWPOSCHANGING)
            reinterpret_cast<WINDOWPOS*>(l)->x = 7; // keeps the window in column 7
        return std::nullopt;
    });
    // SWP_NOZORDER makes HWND_TOP irrelevant. Of the requested (100, 100) only y survives, and the
    // 50 by 50 size is kept, hence {7, 100, 57, 150}.
    SetWindowPos(hwnd, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect, (RECT{7, 100, 57, 150}));
}

// A style pair and the client rectangle it must leave inside a window of 200 by 100.
struct FrameCase {
    const char* description;
    DWORD style;
    DWORD exStyle;
    RECT client; // in the window's own coordinates
};

TEST_F(WindowSystemTest, FrameStylesDecideTheClientArea)
{
    // A thin frame takes 1 pixel a side and a dialog or sizing frame 4. A caption takes 19 more at
    // the top, giving 1 + 19 = 20 or 4 + 19 = 23. WS_CAPTION contains the WS_DLGFRAME bit, yet by
    // itself it gets the thin frame. WS_OVERLAPPED is zero, so that case has no style bits at all
    // and still gets a caption.
    const std::vector<FrameCase> cases{
        {"no frame", WS_POPUP, 0, {0, 0, 200, 100}},
        {"thin border", WS_POPUP | WS_BORDER, 0, {1, 1, 199, 99}},
        {"caption", WS_POPUP | WS_CAPTION, 0, {1, 20, 199, 99}},
        {"dialog frame alone", WS_POPUP | WS_DLGFRAME, 0, {4, 4, 196, 96}},
        {"dialog frame with caption", WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, {4, 23, 196, 96}},
        {"sizing frame with caption", WS_OVERLAPPEDWINDOW, 0, {4, 23, 196, 96}},
        {"overlapped window always has a caption", WS_OVERLAPPED, 0, {1, 20, 199, 99}},
    };
    for (const FrameCase& frame : cases) {
        SCOPED_TRACE(frame.description);
        HWND hwnd = Make("w", frame.style, {50, 60, 250, 160}, HWND{}, frame.exStyle);
        RECT client;
        GetClientRect(hwnd, &client);
        // GetClientRect always starts at (0, 0), so it can prove only the size; for "caption" that
        // is 198 by 79. The offset inside the window is checked through ClientToScreen below.
        EXPECT_EQ(client, (RECT{0, 0, frame.client.right - frame.client.left, frame.client.bottom - frame.client.top}));
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ(origin, (POINT{50 + frame.client.left, 60 + frame.client.top}));
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowSystemTest, CoordinatesMapThroughNestedWindows)
{
    HWND top = Make("top", WS_POPUP | WS_CAPTION | WS_VISIBLE, {100, 50, 400, 350}, HWND{}, WS_EX_DLGMODALFRAME);
    // A child's rectangle is relative to its parent's client area, not to the parent's outer
    // corner.
    HWND group = Make("group", WS_CHILD | WS_BORDER | WS_VISIBLE, {10, 20, 200, 200}, top);
    HWND button = Make("button", WS_CHILD | WS_VISIBLE, {5, 6, 50, 30}, group);
    POINT point{0, 0};
    ClientToScreen(button, &point);
    // Each level adds its position and then its frame: the dialog frame and caption 4 and 23, the
    // group's border 1 and 1, the button none. The sum is (120, 100).
    EXPECT_EQ(point, (POINT{100 + 4 + 10 + 1 + 5, 50 + 23 + 20 + 1 + 6}));
    // Converts in place, taking off the top window's client origin (104, 73): 120 - 104 = 16 and
    // 100 - 73 = 27.
    ScreenToClient(top, &point);
    EXPECT_EQ(point, (POINT{16, 27}));
    POINT points[2] = {{0, 0}, {3, 4}};
    // Maps directly between two windows; each point shifts by the same (16, 27), so (3, 4) becomes
    // (19, 31).
    MapWindowPoints(button, top, points, 2);
    EXPECT_EQ(points[0], (POINT{16, 27}));
    EXPECT_EQ(points[1], (POINT{19, 31}));
    RECT rect;
    GetWindowRect(button, &rect);
    EXPECT_EQ(rect, (RECT{120, 100, 165, 124}));
    EXPECT_EQ(GetParent(button), group);
    // IsChild looks through more than one level, but only downwards.
    EXPECT_TRUE(IsChild(top, button));
    EXPECT_FALSE(IsChild(button, top));
}

TEST_F(WindowSystemTest, OwnedWindowsStayAboveTheirOwner)
{
    HWND owner = Make("owner", WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    // For a popup the window passed here becomes its owner, not a parent that clips or positions
    // it.
    HWND owned = Make("owned", WS_POPUP | WS_VISIBLE, {50, 50, 150, 150}, owner);
    HWND other = Make("other", WS_POPUP | WS_VISIBLE, {100, 100, 400, 400});
    EXPECT_EQ(GetTopWindow(HWND{}), other);
    // Raising the owner takes its owned window along, so both pass the newer one: owned, owner,
    // other.
    SetActiveWindow(owner);
    EXPECT_EQ(GetTopWindow(HWND{}), owned);
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetParent(owned), owner);
}

TEST_F(WindowSystemTest, TextRoundTripsThroughMessages)
{
    HWND hwnd = Make("w", WS_POPUP | WS_CAPTION, {0, 0, 100, 50});
    EXPECT_TRUE(SetWindowText(hwnd, "Velmora"));
    EXPECT_EQ(GetWindowTextLength(hwnd), 7);
    struct Case {
        int buffer;
        const char* expected;
        int count;
    };
    // The buffer size includes the terminator: 4 leaves room for "Vel" and returns 3, and 1 holds
    // the terminator alone and returns 0.
    for (const Case& read : {Case{32, "Velmora", 7}, Case{4, "Vel", 3}, Case{1, "", 0}}) {
        // Filled beforehand so that a missing terminator would show up as leftover letters.
        char text[32] = "garbage";
        EXPECT_EQ(GetWindowText(hwnd, text, read.buffer), read.count);
        EXPECT_STREQ(text, read.expected);
    }
    char text[8] = "keep";
    // With a size of zero not even a terminator may be written.
    EXPECT_EQ(GetWindowText(hwnd, text, 0), 0);
    EXPECT_STREQ(text, "keep");
}

} // namespace
} // namespace velmora::test
