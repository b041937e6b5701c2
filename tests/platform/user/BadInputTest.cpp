// Handles that are no windows, the desktop asked to do what it cannot, and the window
// system's functions called when no session runs: each answers as Windows does (0,
// FALSE, a null handle) and nothing breaks.
#include "WindowSystemTest.h"

namespace velmora::test {
namespace {

using namespace win;

// Gives the win functions handles and states they must refuse, and checks both the answer and that
// output arguments stay untouched. This helper runs one bad handle through the window calls while
// a session exists, so a failure is due to the handle alone; the first test repeats it for a
// destroyed window and for invented handles. The remaining tests cover the desktop, parent cycles,
// releasing DCs, a second WindowSystem, and calls made after the fixture's own system is gone.
void ExpectEveryCallFailsFor(HWND bad)
{
    // The same lines run for several handles, so the trace tells which one a failure belongs to.
    SCOPED_TRACE(static_cast<unsigned>(bad));
    // These known values let the checks below see whether a refused call wrote to its output.
    RECT rect{1, 2, 3, 4};
    POINT point{5, 6};
    char text[8] = "keep";
    EXPECT_EQ(SendMessage(bad, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(bad, WM_USER, 0, 0));
    EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
    EXPECT_FALSE(SetWindowPos(bad, HWND_TOP, 0, 0, 10, 10, 0));
    EXPECT_FALSE(MoveWindow(bad, 0, 0, 10, 10, TRUE));
    EXPECT_FALSE(EnableWindow(bad, FALSE));
    EXPECT_FALSE(IsWindowVisible(bad));
    EXPECT_FALSE(IsWindowEnabled(bad));
    EXPECT_FALSE(DestroyWindow(bad));
    EXPECT_FALSE(GetWindowRect(bad, &rect));
    EXPECT_FALSE(GetClientRect(bad, &rect));
    EXPECT_EQ(rect, (RECT{1, 2, 3, 4}));
    EXPECT_FALSE(ClientToScreen(bad, &point));
    EXPECT_EQ(point, (POINT{5, 6}));
    EXPECT_EQ(GetWindowText(bad, text, sizeof text), 0);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(GetClassName(bad, text, sizeof text), 0);
    EXPECT_EQ(SetFocus(bad), HWND{});
    EXPECT_EQ(SetCapture(bad), HWND{});
    EXPECT_EQ(GetDC(bad), HDC{});
    EXPECT_EQ(SetTimer(bad, 1, 10, nullptr), 0u);
    EXPECT_FALSE(KillTimer(bad, 1));
    EXPECT_EQ(GetParent(bad), HWND{});
    EXPECT_EQ(GetWindowLong(bad, GWL_STYLE), 0);
    EXPECT_EQ(SetWindowLongPtr(bad, GWLP_USERDATA, 5), 0);
    // The null PAINTSTRUCT means the handle has to be refused before the structure is filled in.
    EXPECT_EQ(BeginPaint(bad, nullptr), HDC{});
    // These three calls have no result checked here; getting past them is the test.
    InvalidateRect(bad, nullptr, TRUE);
    ValidateRect(bad, nullptr);
    UpdateWindow(bad);
    MSG message{bad, WM_PAINT, 0, 0, 0, {}};
    EXPECT_EQ(DispatchMessage(&message), 0);
}

TEST_F(WindowSystemTest, HandlesThatAreNoWindowsFailHarmlessly)
{
    // This handle was valid once, so stale handles are covered as well as ones invented below.
    HWND gone = Make("gone", WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    DestroyWindow(gone);
    for (HWND bad : {gone, HWND{0x1235}, HWND{0xFFFE}, HWND{0x0001}})
        ExpectEveryCallFailsFor(bad);
    DrainMessages();
}

TEST_F(WindowSystemTest, DesktopCannotBeDestroyedMovedOrClosed)
{
    HWND desktop = GetDesktopWindow();
    ASSERT_NE(desktop, HWND{});
    EXPECT_FALSE(DestroyWindow(desktop));
    EXPECT_FALSE(SetWindowPos(desktop, HWND_TOP, 10, 10, 10, 10, 0));
    // Default handling of WM_CLOSE destroys a window, so the desktop has to be exempt from it.
    SendMessage(desktop, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(desktop));
    RECT rect;
    GetWindowRect(desktop, &rect);
    EXPECT_EQ(rect, (RECT{0, 0, 640, 480}));
    EXPECT_EQ(WindowFromPoint({320, 240}), desktop);
}

TEST_F(WindowSystemTest, ParentCannotBecomeItsOwnDescendant)
{
    HWND top = Make("top", WS_POPUP, {0, 0, 100, 100});
    HWND child = Make("child", WS_CHILD, {0, 0, 10, 10}, top);
    // The child already hangs below top, so this would close a loop in the parent chain; the next
    // call tries the shortest loop, a window under itself.
    EXPECT_EQ(SetParent(top, child), HWND{});
    EXPECT_EQ(SetParent(child, child), HWND{});
    EXPECT_EQ(GetParent(child), top);
}

TEST_F(WindowSystemTest, ReleasingADCThatWasNotGivenOutDoesNothing)
{
    HDC dc = GetDC(HWND{});
    EXPECT_EQ(ReleaseDC(HWND{}, dc), 1);
    // The first release took the DC back, so the same handle is now as unknown as the invented one
    // below.
    EXPECT_EQ(ReleaseDC(HWND{}, dc), 0);
    EXPECT_EQ(ReleaseDC(HWND{}, HDC{0x4444}), 0);
}

TEST_F(WindowSystemTest, OnlyOneWindowSystemRunsAtATime)
{
    TestDisplay other;
    // The constructor must throw before it replaces the current system, which the next line
    // checks.
    EXPECT_THROW(WindowSystem second(other), std::logic_error);
    EXPECT_EQ(WindowSystem::Current(), &System());
}

TEST_F(WindowSystemTest, FunctionsWithoutASessionAnswerZero)
{
    HWND hwnd = Make("w", WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    // Ends the session early while the window's handle is still held, so the calls below meet a
    // handle without a system behind it.
    system_.reset();
    EXPECT_EQ(WindowSystem::Current(), nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
    MSG message;
    // FALSE together with WM_QUIT ends an ordinary message loop, which would otherwise spin or
    // wait for ever.
    EXPECT_FALSE(GetMessage(&message, HWND{}, 0, 0));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_FALSE(PeekMessage(&message, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetDesktopWindow(), HWND{});
    // The screen size is still answered without a session, unlike the calls around it.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetDC(HWND{}), HDC{});
    WNDCLASS windowClass{};
    // The class is given a procedure and a name, so the refusal comes from the missing session and
    // not from an empty structure.
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "Late";
    EXPECT_EQ(RegisterClass(&windowClass), 0);
    EXPECT_EQ(CreateWindow("Late", "", WS_POPUP, 0, 0, 1, 1, HWND{}, HMENU{}, HINSTANCE{}, nullptr), HWND{});
    MessageBeep(0);
    PostQuitMessage(0);
    EXPECT_FALSE(ExitWindows(EW_RESTARTWINDOWS, 0));
}

} // namespace
} // namespace velmora::test
