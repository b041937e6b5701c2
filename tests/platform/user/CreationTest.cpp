// Creating and destroying windows: the messages in Windows' order, failed creations, and
// what is left of a window once it is gone.
#include "WindowSystemTest.h"

namespace velmora::test {
namespace {

using namespace win;

// One row of the parameterised test below: what to create, and the whole log that creating it must
// leave.
struct CreationCase {
    const char* description;
    DWORD style;
    DWORD exStyle;
    // Set when the window needs a parent, which the test then makes first under the name "parent".
    bool child;
    // In order of arrival and for both windows: entries named "parent" stand among those named
    // "new".
    std::vector<Expected> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CreationCase. A failing case is then reported by its description instead of a dump of its bytes.
void PrintTo(const CreationCase& creation, std::ostream* out)
{
    *out << creation.description;
}

class Creation : public WindowSystemTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(Creation, SendsWindowsMessagesInOrder)
{
    const CreationCase& creation = GetParam();
    HWND parent{};
    // The parent's own creation and showing are drained and cleared away, so whatever is logged
    // for it afterwards was caused by the child.
    if (creation.child) {
        parent = Make("parent", WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
        DrainMessages();
        Log().Clear();
    }
    // The rectangle gives edges, not a size: {10, 20, 110, 80} is a window of 100 x 60.
    HWND hwnd = Make("new", creation.style, {10, 20, 110, 80}, parent, creation.exStyle);
    ASSERT_NE(hwnd, HWND{});
    // No messages are pumped between Make and this check, so everything expected has to arrive
    // before the creation returns.
    EXPECT_TRUE(SequenceIs(Log().Take(), creation.expected));
}

const std::vector<Expected> CreateMessages{
    {"new", WM_NCCREATE}, {"new", WM_NCCALCSIZE}, {"new", WM_CREATE}, {"new", WM_SIZE, SIZE_RESTORED}, {"new", WM_MOVE},
};

// A top-level window of WS_VISIBLE shown, taking the activation and the focus, and
// painting its frame and background before ShowWindow returns.
const std::vector<Expected> ShownAndActivatedMessages{
    {"new", WM_SHOWWINDOW, TRUE, 0}, {"new", WM_WINDOWPOSCHANGING}, {"new", WM_NCACTIVATE, TRUE},
    {"new", WM_ACTIVATE, WA_ACTIVE}, {"new", WM_SETFOCUS, 0},       {"new", WM_NCPAINT},
    {"new", WM_ERASEBKGND},          {"new", WM_WINDOWPOSCHANGED},
};

// Strings the parts together in the order given. For a visible top-level window that is 1 + 5 + 8
// = 14 entries: WM_GETMINMAXINFO, then CreateMessages, then ShownAndActivatedMessages.
std::vector<Expected> Join(std::vector<std::vector<Expected>> parts)
{
    std::vector<Expected> joined;
    for (auto& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// WM_GETMINMAXINFO comes ahead of WM_NCCREATE for the overlapped window and the captioned popup,
// but not for the bare popup or the children. The visible child tells its parent after WM_MOVE and
// before it is shown, and gets no activation or focus messages. The last case is hidden and has
// WS_EX_NOPARENTNOTIFY, so the five creation messages are all that remains.
INSTANTIATE_TEST_SUITE_P(
    Styles, Creation,
    ::testing::Values(
        CreationCase{"hidden popup without frame", WS_POPUP, 0, false, CreateMessages},
        CreationCase{"visible overlapped window, activated", WS_OVERLAPPED | WS_SYSMENU | WS_VISIBLE, 0, false,
                     Join({{{"new", WM_GETMINMAXINFO}}, CreateMessages, ShownAndActivatedMessages})},
        CreationCase{"visible popup with dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                     WS_EX_DLGMODALFRAME, false,
                     Join({{{"new", WM_GETMINMAXINFO}}, CreateMessages, ShownAndActivatedMessages})},
        CreationCase{"visible child with border, not activated", WS_CHILD | WS_BORDER | WS_VISIBLE, 0, true,
                     Join({CreateMessages,
                           {{"parent", WM_PARENTNOTIFY, WM_CREATE},
                            {"new", WM_SHOWWINDOW, TRUE, 0},
                            {"new", WM_WINDOWPOSCHANGING},
                            {"new", WM_NCPAINT},
                            {"new", WM_ERASEBKGND},
                            {"new", WM_WINDOWPOSCHANGED}}})},
        CreationCase{"child that keeps its parent out of it", WS_CHILD, WS_EX_NOPARENTNOTIFY, true, CreateMessages}));

TEST_F(WindowSystemTest, CreationPassesTheCreateStructAndKeepsTheName)
{
    // Static because the window procedure must be a lambda without captures to convert to a
    // function pointer. It is reset separately, since a static initialiser would run just once if
    // the test is repeated.
    static void* seenParameter;
    seenParameter = nullptr;
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // The CREATESTRUCT belongs to the creation in progress, so the parameter is copied out of
        // it while the message is being handled.
        if (m == WM_CREATE)
            seenParameter = reinterpret_cast<const CREATESTRUCT*>(l)->lpCreateParams;
        // WM_NCCREATE goes this way too; answering it with FALSE would refuse the creation, as the
        // next test shows.
        return DefWindowProc(h, m, w, l);
    };
    windowClass.lpszClassName = "Params";
    RegisterClass(&windowClass);
    int parameter = 0;
    HWND hwnd = CreateWindow("Params", "Title", WS_POPUP, 1, 2, 30, 40, HWND{}, HMENU{}, HINSTANCE{}, &parameter);
    ASSERT_NE(hwnd, HWND{});
    EXPECT_EQ(seenParameter, &parameter);
    char text[16];
    // The answer is the length without the terminating zero, 5 for "Title", although the buffer
    // has room for 16.
    EXPECT_EQ(GetWindowText(hwnd, text, sizeof text), 5);
    EXPECT_STREQ(text, "Title");
    RECT rect;
    GetWindowRect(hwnd, &rect);
    // CreateWindow takes a position and a size, unlike Make: from (1, 2) with 30 x 40 the right
    // edge is 1 + 30 = 31 and the bottom 2 + 40 = 42.
    EXPECT_EQ(rect, (RECT{1, 2, 31, 42}));
}

TEST_F(WindowSystemTest, RefusedCreationLeavesNoWindow)
{
    struct Case {
        UINT refusing;
        LRESULT answer;
        std::vector<UINT> expected;
    };
    // How far the creation got decides what is undone. Refused at WM_NCCREATE, the window gets
    // WM_NCDESTROY alone; refused at WM_CREATE, it gets WM_DESTROY before that, and neither
    // WM_SIZE nor WM_MOVE.
    const std::vector<Case> cases{
        {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
        {WM_CREATE, -1, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& refusal : cases) {
        SCOPED_TRACE(MessageName(refusal.refusing));
        Log().Clear();
        // The window is made by CreateWindow rather than Make, and its handle is never returned,
        // so its name has to be set beforehand.
        Log().NameNext("refusing");
        // Static so that the lambda without captures can read them, and assigned on each pass
        // because initialisers of statics would not run again.
        static UINT refusing;
        static LRESULT answer;
        refusing = refusal.refusing;
        answer = refusal.answer;
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m != refusing)
                return MessageLog::Current().Receive(h, m, w, l);
            // The refused message is logged as WM_NULL: it keeps its place in the sequence, while
            // the answer comes from this procedure and not from the log's handling of the real
            // message.
            MessageLog::Current().Receive(h, WM_NULL, w, l);
            return answer;
        };
        windowClass.lpszClassName = "Refusing";
        RegisterClass(&windowClass);
        // The top-level windows before and after are compared as whole lists, which would show a
        // window left behind as well as a changed order.
        std::vector<HWND> before;
        EnumWindows(
            [](HWND h, LPARAM l) {
                reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&before));
        EXPECT_EQ(CreateWindow("Refusing", "", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{}, HINSTANCE{}, nullptr), HWND{});
        std::vector<HWND> after;
        EnumWindows(
            [](HWND h, LPARAM l) {
                reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&after));
        EXPECT_EQ(before, after);
        std::vector<UINT> numbers = NumbersOf(Log().Take());
        std::replace(numbers.begin(), numbers.end(), WM_NULL, refusal.refusing);
        EXPECT_EQ(numbers, refusal.expected);
        // The next pass registers the same name again, so the class has to go first.
        UnregisterClass("Refusing", HINSTANCE{});
    }
}

// The tree is top with the children first and second, and inner inside first. WM_DESTROY goes down
// it, a parent before its children; WM_NCDESTROY comes back up, so a parent still exists while its
// children finish.
TEST_F(WindowSystemTest, DestroySendsDestroyParentsFirstAndNcDestroyChildrenFirst)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    HWND first = Make("first", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, top);
    HWND inner = Make("inner", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, first);
    HWND second = Make("second", WS_CHILD, {60, 0, 100, 50}, top);
    DrainMessages();
    Log().Clear();
    EXPECT_TRUE(DestroyWindow(top));
    // Destroying a visible window also logs hiding and deactivation; just the two messages whose
    // order matters here are kept.
    std::vector<Logged> destroyed;
    for (const Logged& entry : Log().Take())
        if (entry.message == WM_DESTROY || entry.message == WM_NCDESTROY)
            destroyed.push_back(entry);
    // Children are kept in z-order, the newest on top: "second" comes before "first".
    EXPECT_TRUE(SequenceIs(destroyed, {{"top", WM_DESTROY},
                                       {"second", WM_DESTROY},
                                       {"first", WM_DESTROY},
                                       {"inner", WM_DESTROY},
                                       {"second", WM_NCDESTROY},
                                       {"inner", WM_NCDESTROY},
                                       {"first", WM_NCDESTROY},
                                       {"top", WM_NCDESTROY}}));
    for (HWND gone : {top, first, inner, second})
        EXPECT_FALSE(IsWindow(gone));
}

TEST_F(WindowSystemTest, DestroyingAVisibleWindowHidesItWithoutShowWindowMessage)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    DrainMessages();
    Log().Clear();
    DestroyWindow(top);
    // The window is hidden and loses activation and focus while it can still receive messages, all
    // ahead of WM_DESTROY. The list has no WM_SHOWWINDOW, which is the point of the test.
    EXPECT_TRUE(SequenceIs(Log().Take(), {{"top", WM_WINDOWPOSCHANGING},
                                          {"top", WM_WINDOWPOSCHANGED},
                                          {"top", WM_NCACTIVATE, FALSE},
                                          {"top", WM_ACTIVATE, WA_INACTIVE},
                                          {"top", WM_KILLFOCUS},
                                          {"top", WM_DESTROY},
                                          {"top", WM_NCDESTROY}}));
}

TEST_F(WindowSystemTest, DestroyingAnOwnerDestroysTheWindowsItOwnsFirst)
{
    HWND owner = Make("owner", WS_POPUP, {0, 0, 100, 100});
    // For a WS_POPUP window the parent argument names an owner. Unlike a child, an owned window is
    // finished with both of its messages before the owner gets WM_DESTROY.
    Make("owned", WS_POPUP, {10, 10, 50, 50}, owner);
    Log().Clear();
    DestroyWindow(owner);
    std::vector<Logged> destroyed;
    for (const Logged& entry : Log().Take())
        if (entry.message == WM_DESTROY || entry.message == WM_NCDESTROY)
            destroyed.push_back(entry);
    EXPECT_TRUE(SequenceIs(
        destroyed, {{"owned", WM_DESTROY}, {"owned", WM_NCDESTROY}, {"owner", WM_DESTROY}, {"owner", WM_NCDESTROY}}));
}

TEST_F(WindowSystemTest, WindowThatDestroysItselfInsideItsOwnMessageIsGoneSafely)
{
    HWND hwnd = Make("self", WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    // Answering nullopt leaves a message to the usual handling. That matters for WM_DESTROY and
    // WM_NCDESTROY, which reach this same handler while the DestroyWindow call below is still
    // running.
    Log().On(hwnd, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER)
            return std::nullopt;
        DestroyWindow(h);
        // The record stays valid to the end of the call; messages to it now do nothing.
        EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 0);
        return 42;
    });
    // The 42 has to come back through the call although its window died on the way.
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 42);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(hwnd));
}

TEST_F(WindowSystemTest, PostedMessagesAndTimersOfADestroyedWindowAreDropped)
{
    HWND hwnd = Make("gone", WS_POPUP, {0, 0, 50, 50});
    DrainMessages();
    // One message waits in the queue and one timer is running when the window goes; neither may
    // come out afterwards.
    PostMessage(hwnd, WM_USER, 1, 2);
    SetTimer(hwnd, 5, 10, nullptr);
    DestroyWindow(hwnd);
    // Cleared after the destruction, so its own messages do not count in the final check for an
    // empty log.
    Log().Clear();
    // Well past the 10 the timer was set for, so a surviving timer would be due by now.
    Display().TheClock().Advance(100);
    MSG message;
    EXPECT_FALSE(PeekMessage(&message, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_FALSE(KillTimer(hwnd, 5));
    // A message taken before the window went is dispatched to nobody.
    MSG stale{hwnd, WM_USER, 0, 0, 0, {}};
    EXPECT_EQ(DispatchMessage(&stale), 0);
    EXPECT_TRUE(Log().Entries().empty());
}

TEST_F(WindowSystemTest, ClassInUseCannotBeUnregistered)
{
    const char* name = RecordingClass("InUse");
    HWND hwnd = Make("user", WS_POPUP, {0, 0, 10, 10}, HWND{}, 0, name);
    // A single window is enough to hold the class. Once it is destroyed the same call succeeds,
    // and creating by that name then fails.
    EXPECT_FALSE(UnregisterClass(name, HINSTANCE{}));
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClass(name, HINSTANCE{}));
    EXPECT_EQ(Make("none", WS_POPUP, {0, 0, 10, 10}, HWND{}, 0, "InUse"), HWND{});
}

TEST_F(WindowSystemTest, HandlesAreSixteenBitsAndNotReusedAtOnce)
{
    HWND first = Make("a", WS_POPUP, {0, 0, 10, 10});
    DestroyWindow(first);
    HWND second = Make("b", WS_POPUP, {0, 0, 10, 10});
    // The first handle is free again by now, yet the second window gets another, so a stale handle
    // does not at once name a new window.
    EXPECT_NE(first, second);
    static_assert(sizeof(HWND) == 2);
    EXPECT_NE(static_cast<std::uint16_t>(second), 0xFFFF); // never HWND_BROADCAST
}

} // namespace
} // namespace velmora::test
