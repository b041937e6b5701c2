// Mouse input routed to windows: client and frame messages with their hit codes and
// coordinates, click activation, capture, disabled and transparent windows, double clicks.
#include "WindowSystemTest.h"

namespace velmora::test {
namespace {

using namespace win;

// Injects pointer moves and button presses at screen positions and checks which window gets which
// message, with what hit code and coordinates. The fixture's Click queues a move, a press and a
// release and then drains them, and Buttons takes the log without the moves. Client messages are
// expected in client coordinates, frame messages in screen coordinates with the hit code as
// wParam. Point packs both kinds, keeping the low 16 bits of each value, so negative client
// positions under capture can be expected as well.
LPARAM Point(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class Mouse : public WindowSystemTest {
protected:
    void SetUp() override
    {
        // A dialog-framed window at (100, 100): client origin (104, 123).
        dialog_ = Make("dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {100, 100, 400, 300}, HWND{},
                       WS_EX_DLGMODALFRAME);
        DrainMessages();
        Log().Clear();
    }

    // The move comes first so that the pointer is already at the spot when the button goes down.
    // Nothing is handled until the drain, so press and release are both queued by then.
    void Click(int x, int y, PointerButton button = PointerButton::Left)
    {
        System().InjectMouseMove(x, y);
        System().InjectMouseButton(x, y, button, true);
        System().InjectMouseButton(x, y, button, false);
        DrainMessages();
    }

    // The log without the moves that take the pointer to the click.
    std::vector<Logged> Buttons()
    {
        // Taking the log empties it, so a second call returns just what arrived since.
        std::vector<Logged> buttons;
        for (const Logged& entry : Log().Take())
            if (entry.message != WM_MOUSEMOVE && entry.message != WM_NCMOUSEMOVE)
                buttons.push_back(entry);
        return buttons;
    }

    HWND dialog_{};
};

struct ClickCase {
    const char* description;
    POINT at;
    PointerButton button;
    std::vector<Expected> expected;
};

TEST_F(Mouse, ClicksOnClientAndFrameOfTheActiveWindow)
{
    // Client positions are the screen position less (104, 123): (200, 200) gives (96, 77), and
    // (395, 295) gives (291, 172). A client release has wParam 0 because the button is no longer
    // held, while frame messages carry the hit code on press and release alike. The dialog is
    // active from the start, so no activation messages are expected.
    const std::vector<ClickCase> cases{
        {"left on the client",
         {200, 200},
         PointerButton::Left,
         {{"dialog", WM_LBUTTONDOWN, MK_LBUTTON, Point(96, 77)}, {"dialog", WM_LBUTTONUP, 0, Point(96, 77)}}},
        {"right on the client",
         {105, 124},
         PointerButton::Right,
         {{"dialog", WM_RBUTTONDOWN, MK_RBUTTON, Point(1, 1)}, {"dialog", WM_RBUTTONUP, 0, Point(1, 1)}}},
        {"middle on the client's last pixel",
         {395, 295},
         PointerButton::Middle,
         {{"dialog", WM_MBUTTONDOWN, MK_MBUTTON, Point(291, 172)}, {"dialog", WM_MBUTTONUP, 0, Point(291, 172)}}},
        {"middle on the frame's last pixel",
         {399, 299},
         PointerButton::Middle,
         {{"dialog", WM_NCMBUTTONDOWN, static_cast<WPARAM>(HTBORDER), Point(399, 299)},
          {"dialog", WM_NCMBUTTONUP, static_cast<WPARAM>(HTBORDER), Point(399, 299)}}},
        {"right on the caption",
         {250, 110},
         PointerButton::Right,
         {{"dialog", WM_NCRBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), Point(250, 110)},
          {"dialog", WM_NCRBUTTONUP, static_cast<WPARAM>(HTCAPTION), Point(250, 110)}}},
        {"middle on the system-menu box",
         {110, 112},
         PointerButton::Middle,
         {{"dialog", WM_NCMBUTTONDOWN, static_cast<WPARAM>(HTSYSMENU), Point(110, 112)},
          {"dialog", WM_NCMBUTTONUP, static_cast<WPARAM>(HTSYSMENU), Point(110, 112)}}},
        {"left on the frame",
         {101, 200},
         PointerButton::Left,
         {{"dialog", WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTBORDER), Point(101, 200)},
          {"dialog", WM_NCLBUTTONUP, static_cast<WPARAM>(HTBORDER), Point(101, 200)}}},
        {"left on the desktop", {50, 50}, PointerButton::Left, {}},
    };
    for (const ClickCase& click : cases) {
        SCOPED_TRACE(click.description);
        Click(click.at.x, click.at.y, click.button);
        // An empty table means that no window at all got a button message, as for the click on the
        // desktop.
        EXPECT_TRUE(SequenceIs(Buttons(), click.expected));
    }
}

TEST_F(Mouse, MovesAreClientOrFrameMessagesWithTheButtonsHeld)
{
    System().InjectMouseMove(200, 200);
    // Drained separately so that this move is logged by itself and not merged with later ones.
    DrainMessages();
    System().InjectMouseButton(200, 200, PointerButton::Left, true);
    System().InjectMouseMove(210, 205);
    // The press stands between the first move and these two, so just the pair collapses, leaving
    // the last position.
    System().InjectMouseMove(250, 110); // merged with the move before it
    DrainMessages();
    EXPECT_TRUE(
        SequenceIs(Log().Take(), {{"dialog", WM_MOUSEMOVE, 0, Point(96, 77)},
                                  {"dialog", WM_LBUTTONDOWN, MK_LBUTTON, Point(96, 77)},
                                  {"dialog", WM_NCMOUSEMOVE, static_cast<WPARAM>(HTCAPTION), Point(250, 110)}}));
    POINT cursor;
    GetCursorPos(&cursor);
    // The cursor ends where the last injected move put it.
    EXPECT_EQ(cursor, (POINT{250, 110}));
}

TEST_F(Mouse, ClickOnAnInactiveWindowActivatesItBeforeTheButtonMessage)
{
    HWND other = Make("other", WS_POPUP | WS_VISIBLE, {450, 100, 600, 300});
    Make("child", WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, other);
    // Creating a visible popup can change the activation, so the dialog is made active explicitly
    // before the click.
    SetActiveWindow(dialog_);
    DrainMessages();
    Log().Clear();
    // Activation also repositions and repaints windows; without this those messages would mix with
    // the order under test.
    Log().Ignore({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_PAINT, WM_ERASEBKGND, WM_NCPAINT});
    Click(470, 120);
    // The question goes to the child under the pointer first, with the top-level window as wParam,
    // and the default processing passes it to the parent. Deactivation, activation and the focus
    // change all precede the press. The child's corner is at (460, 110), so (470, 120) arrives as
    // (10, 10).
    EXPECT_TRUE(SequenceIs(Buttons(), {{"child", WM_MOUSEACTIVATE, static_cast<WPARAM>(other),
                                        MAKELPARAM(static_cast<WORD>(HTCLIENT), WM_LBUTTONDOWN)},
                                       {"other", WM_MOUSEACTIVATE},
                                       {"dialog", WM_NCACTIVATE, FALSE},
                                       {"dialog", WM_ACTIVATE, WA_INACTIVE},
                                       {"other", WM_NCACTIVATE, TRUE},
                                       {"other", WM_ACTIVATE, WA_CLICKACTIVE},
                                       {"dialog", WM_KILLFOCUS},
                                       {"other", WM_SETFOCUS},
                                       {"child", WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10)},
                                       {"child", WM_LBUTTONUP, 0, Point(10, 10)}}));
    EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(Mouse, ActivateAndEatSwallowsTheClick)
{
    HWND other = Make("other", WS_POPUP | WS_VISIBLE, {450, 100, 600, 300});
    SetActiveWindow(dialog_);
    // The answer activates the window but discards the press that caused it.
    Log().On(other, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return m == WM_MOUSEACTIVATE ? std::optional<LRESULT>(MA_ACTIVATEANDEAT) : std::nullopt;
    });
    DrainMessages();
    Log().Clear();
    Click(470, 120);
    std::vector<UINT> numbers = NumbersOf(Only(Buttons(), "other"));
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), WM_LBUTTONDOWN), 0);
    // The release is not swallowed with the press, so the window sees a button go up that it never
    // saw go down.
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), WM_LBUTTONUP), 1);
    EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(Mouse, DisabledAndTransparentWindowsLetThePointerThrough)
{
    Make("behind", WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, dialog_);
    Make("disabled", WS_CHILD | WS_VISIBLE | WS_DISABLED, {10, 10, 60, 60}, dialog_);
    HWND transparent = Make("transparent", WS_CHILD | WS_VISIBLE, {20, 20, 40, 40}, dialog_);
    // The log ignores WM_NCHITTEST by default, yet the handler is still asked, so the window can
    // declare itself transparent without filling the log.
    Log().On(transparent, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return m == WM_NCHITTEST ? std::optional<LRESULT>(HTTRANSPARENT) : std::nullopt;
    });
    // Top-level, unlike the disabled child above: with no sibling or parent window beneath it, the
    // click must vanish.
    Make("popup", WS_POPUP | WS_VISIBLE | WS_DISABLED, {500, 400, 600, 450});
    SetActiveWindow(dialog_);
    DrainMessages();
    Log().Clear();
    // Client (25, 25) lies inside 0 to 100, 10 to 60 and 20 to 40, the extents of the three
    // children.
    Click(104 + 25, 123 + 25); // over all three children
    Click(550, 420);           // over the disabled popup: nothing beneath it but the desktop
    EXPECT_TRUE(SequenceIs(Buttons(), {{"behind", WM_LBUTTONDOWN, MK_LBUTTON, Point(25, 25)},
                                       {"behind", WM_LBUTTONUP, 0, Point(25, 25)}}));
}

TEST_F(Mouse, CaptureTakesEveryMouseMessageInClientCoordinates)
{
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, dialog_);
    DrainMessages();
    Log().Clear();
    // SetCapture returns the previous holder, here none.
    EXPECT_EQ(SetCapture(child), HWND{});
    EXPECT_EQ(GetCapture(), child);
    Click(20, 400);  // far outside, on the desktop
    Click(250, 110); // on the dialog's caption
    // The child's client origin is (104 + 10, 123 + 10) = (114, 133). The desktop click becomes
    // (-94, 267) and the caption click (136, -23); the latter arrives as a client message, because
    // capture bypasses the hit test.
    EXPECT_TRUE(SequenceIs(Buttons(), {{"child", WM_LBUTTONDOWN, MK_LBUTTON, Point(20 - 114, 400 - 133)},
                                       {"child", WM_LBUTTONUP, 0, Point(20 - 114, 400 - 133)},
                                       {"child", WM_LBUTTONDOWN, MK_LBUTTON, Point(250 - 114, 110 - 133)},
                                       {"child", WM_LBUTTONUP, 0, Point(250 - 114, 110 - 133)}}));
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), HWND{});
    // The same desktop click as before, now without a receiver, shows that the capture alone had
    // routed it to the child.
    Click(20, 400);
    EXPECT_TRUE(Buttons().empty());
}

TEST_F(Mouse, CancelModeReleasesTheCaptureOfItsWindow)
{
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, dialog_);
    SetCapture(child);
    // The default processing releases the capture only if the window receiving the message holds
    // it, so the parent's message does not affect its child.
    SendMessage(dialog_, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), child); // another window's capture stays
    SendMessage(child, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), HWND{});
}

// The pause is the clock time between the two clicks, and just message numbers are compared, as
// the positions are the same for both presses.
struct DoubleClickCase {
    const char* description;
    UINT classStyle;
    POINT at;
    Milliseconds pause;
    std::vector<UINT> expected;
};

TEST_F(Mouse, SecondPressBecomesADoubleClickOnlyWhenTheClassAsksAndInTime)
{
    const std::vector<DoubleClickCase> cases{
        {"class with CS_DBLCLKS",
         CS_DBLCLKS,
         {200, 200},
         100,
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"class without it", 0, {200, 200}, 100, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"too slow", CS_DBLCLKS, {200, 200}, 600, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"caption, whatever the class",
         0,
         {250, 110},
         100,
         {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK, WM_NCLBUTTONUP}},
    };
    for (const DoubleClickCase& click : cases) {
        SCOPED_TRACE(click.description);
        // Double clicks on the client depend on the class style, so the two kinds need separate
        // class names. The last case uses the class without the style and still expects a double
        // click on the caption.
        const char* className = click.classStyle ? RecordingClass("Double", CS_DBLCLKS) : RecordingClass("Single");
        HWND target = Make("target", WS_POPUP | WS_CAPTION | WS_VISIBLE, {100, 100, 400, 300}, HWND{}, 0, className);
        // Caption presses start a move, which the window here does without.
        Log().On(target, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            return m == WM_NCLBUTTONDOWN || m == WM_NCLBUTTONDBLCLK ? std::optional<LRESULT>(0) : std::nullopt;
        });
        DrainMessages();
        // The cases click at the same places, so without this gap the last press of one case could
        // pair with the first of the next.
        Display().TheClock().Advance(1000); // far from any earlier press
        Log().Clear();
        Click(click.at.x, click.at.y);
        // The clock is moved by hand: 100 keeps the second press within the double-click time, 600
        // puts it outside.
        Display().TheClock().Advance(click.pause);
        Click(click.at.x, click.at.y);
        // After a double click comes an ordinary release, so the fourth message is the same in all
        // cases of one area.
        EXPECT_EQ(NumbersOf(Only(Buttons(), "target")), click.expected);
        // Removed so that the next case's window is not competing with this one at the same
        // rectangle.
        DestroyWindow(target);
    }
}

} // namespace
} // namespace velmora::test
