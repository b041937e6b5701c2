// WH_GETMESSAGE hooks: bound to a task, seeing every message the task takes out of its
// queue from whichever loop, in chain order; unhooking inside the hook, and passing the
// message on after the hook is gone.
#include "WindowSystemTest.h"

#include "platform/kernel/Task.h"

namespace velmora::test {
namespace {

using namespace win;

// What the hooks saw: (hook number, message number), in order.
struct HookRecord {
    std::vector<std::pair<int, UINT>> seen;
    // The handles of the two hooks, which the fixture also uses to remove them after each test.
    HHOOK first{};
    HHOOK second{};
    HHOOK passOnWith{}; // the handle hook 2 hands to CallNextHookEx after unhooking itself
    bool secondUnhooks = false;
    // When false, hook 2 ends the chain and hook 1 never sees the message.
    bool secondPassesOn = true;
    HWND hideOnPress{}; // hook 2 hides this window on a button press
};

// Global because a hook procedure gets no context argument of its own. The procedures and the
// tests share it, and SetUp resets it before each test.
HookRecord record;

LRESULT FirstHook(int code, WPARAM wParam, LPARAM lParam)
{
    // By the rule for Windows hooks, a negative code is passed on without being acted upon.
    if (code >= 0)
        record.seen.emplace_back(1, reinterpret_cast<const MSG*>(lParam)->message);
    return CallNextHookEx(record.first, code, wParam, lParam);
}

LRESULT SecondHook(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG& message = *reinterpret_cast<const MSG*>(lParam);
    if (code >= 0) {
        record.seen.emplace_back(2, message.message);
        // The message is recorded before the hook removes itself, and the flag is cleared so that
        // this happens once. The pass-on handle is left alone, since what it does after the
        // removal is what the tests check.
        if (record.secondUnhooks) {
            UnhookWindowsHookEx(record.second);
            record.secondUnhooks = false;
        }
        // ShowWindow sends WM_SHOWWINDOW before it returns, so a handler of the hidden window can
        // remove this hook and change passOnWith before the line below reads it.
        if (record.hideOnPress != HWND{} && (message.message == WM_LBUTTONDOWN || message.message == WM_NCLBUTTONDOWN))
            ShowWindow(record.hideOnPress, SW_HIDE);
    }
    if (!record.secondPassesOn)
        return 0;
    return CallNextHookEx(record.passOnWith, code, wParam, lParam);
}

class Hooks : public WindowSystemTest {
protected:
    void SetUp() override
    {
        record = HookRecord{};
        window_ = Make("w", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
        DrainMessages();
        Log().Clear();
    }

    // Hook 2 is installed last and so is called first, and it reaches hook 1 only through
    // CallNextHookEx. By default it passes on with its own handle. Tests that want another handle
    // must set it after this call, which overwrites it.
    void InstallBoth(HTASK task)
    {
        record.first = SetWindowsHookEx(WH_GETMESSAGE, FirstHook, HINSTANCE{}, task);
        record.second = SetWindowsHookEx(WH_GETMESSAGE, SecondHook, HINSTANCE{}, task);
        record.passOnWith = record.second;
        ASSERT_NE(record.first, HHOOK{});
        ASSERT_NE(record.second, HHOOK{});
    }

    // Also right for tests that installed no hooks or removed them already: unhooking a null or
    // outdated handle just returns FALSE.
    void TearDown() override
    {
        UnhookWindowsHookEx(record.first);
        UnhookWindowsHookEx(record.second);
    }

    HWND window_{};
};

TEST_F(Hooks, SeeMessagesRemovedByGetMessageAndPeekMessageNewestHookFirst)
{
    InstallBoth(GetCurrentTask());
    MSG message;
    PostMessage(window_, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessage(&message, HWND{}, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(record.seen.empty()); // looking without taking passes no hook
    ASSERT_TRUE(PeekMessage(&message, HWND{}, 0, 0, PM_REMOVE));
    PostMessage(window_, WM_USER + 1, 0, 0);
    ASSERT_TRUE(GetMessage(&message, HWND{}, 0, 0));
    using Seen = std::vector<std::pair<int, UINT>>;
    // Each message passes hook 2 and then hook 1 before the next one is taken, whether PeekMessage
    // or GetMessage took it. WM_USER appears once per hook although it was looked at twice.
    EXPECT_EQ(record.seen, (Seen{{2, WM_USER}, {1, WM_USER}, {2, WM_USER + 1}, {1, WM_USER + 1}}));
}

TEST_F(Hooks, AreBoundToTheirTask)
{
    HTASK other = CreateTask("OTHER");
    InstallBoth(other);
    MSG message;
    PostMessage(window_, WM_USER, 0, 0);
    // The message is taken by the current task, not the one the hooks are bound to, so neither
    // hook is called.
    ASSERT_TRUE(PeekMessage(&message, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_TRUE(record.seen.empty());
    {
        // Makes the other task the current one until the block ends, so that the PeekMessage below
        // reads that task's queue.
        TaskScope asOther(other);
        PostAppMessage(other, WM_USER + 2, 0, 0);
        ASSERT_TRUE(PeekMessage(&message, HWND{}, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, WM_USER + 2);
    }
    using Seen = std::vector<std::pair<int, UINT>>;
    EXPECT_EQ(record.seen, (Seen{{2, WM_USER + 2}, {1, WM_USER + 2}}));
    // Removes the hooks while their task still exists. The fixture calls TearDown once more at the
    // end, which then finds nothing to remove.
    TearDown();
    DestroyTask(other);
}

TEST_F(Hooks, SeeMessagesTakenByANestedLoop)
{
    InstallBoth(GetCurrentTask());
    record.secondPassesOn = false; // only hook 2's view matters here
    Log().On(window_, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER)
            return std::nullopt;
        // A modal loop of the kind a message box runs, inside the outer loop's dispatch.
        PostMessage(h, WM_USER + 1, 0, 0);
        PostMessage(h, WM_CLOSE, 0, 0);
        MSG inner;
        // WM_CLOSE ends this loop without being dispatched, so the window lives on. The hook has
        // still seen it, because it is called when the message is taken and not when it is
        // dispatched.
        while (GetMessage(&inner, HWND{}, 0, 0) && inner.message != WM_CLOSE)
            DispatchMessage(&inner);
        return 0;
    });
    PostMessage(window_, WM_USER, 0, 0);
    MSG message;
    ASSERT_TRUE(GetMessage(&message, HWND{}, 0, 0));
    DispatchMessage(&message);
    using Seen = std::vector<std::pair<int, UINT>>;
    EXPECT_EQ(record.seen, (Seen{{2, WM_USER}, {2, WM_USER + 1}, {2, WM_CLOSE}}));
}

TEST_F(Hooks, SeeMouseInputOnClientsAndFrames)
{
    InstallBoth(GetCurrentTask());
    record.secondPassesOn = false;
    HWND framed = Make("framed", WS_POPUP | WS_CAPTION | WS_VISIBLE, {300, 100, 500, 300});
    Log().On(framed, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answering the press on the caption keeps the default handling from starting a move,
        // whose own loop would take the messages that follow.
        return m == WM_NCLBUTTONDOWN ? std::optional<LRESULT>(0) : std::nullopt; // no move loop
    });
    DrainMessages();
    record.seen.clear();
    struct Case {
        POINT at;
        PointerButton button;
        std::vector<UINT> expected;
    };
    // The window spans (300, 100) to (500, 300): row 200 is in the client, rows 110 and 111 are in
    // the caption and give the WM_NC messages. Each row uses a new point, so every click is led by
    // a move message.
    const std::vector<Case> cases{
        {{400, 200}, PointerButton::Left, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {{400, 110}, PointerButton::Left, {WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP}},
        {{400, 111}, PointerButton::Right, {WM_NCMOUSEMOVE, WM_NCRBUTTONDOWN, WM_NCRBUTTONUP}},
        {{401, 200}, PointerButton::Middle, {WM_MOUSEMOVE, WM_MBUTTONDOWN, WM_MBUTTONUP}},
    };
    for (const Case& click : cases) {
        record.seen.clear();
        System().InjectMouseMove(click.at.x, click.at.y);
        System().InjectMouseButton(click.at.x, click.at.y, click.button, true);
        System().InjectMouseButton(click.at.x, click.at.y, click.button, false);
        DrainMessages();
        std::vector<UINT> numbers;
        // Paint messages pass the hook as well but have nothing to do with the click. The hook
        // number is not needed, as hook 2 passes nothing on here.
        for (auto [hook, number] : record.seen)
            if (number != WM_PAINT)
                numbers.push_back(number);
        EXPECT_EQ(numbers, click.expected);
    }
}

TEST_F(Hooks, HookThatUnhooksItselfStillPassesTheMessageOn)
{
    struct Case {
        const char* description;
        bool passOnWithZero;
    };
    for (const Case& removal : {Case{"with its old handle", false}, Case{"with handle 0", true}}) {
        SCOPED_TRACE(removal.description);
        // Each pass starts from a fresh record, since the one before cleared the unhook flag and
        // left old handles and entries.
        record = HookRecord{};
        InstallBoth(GetCurrentTask());
        record.secondUnhooks = true;
        if (removal.passOnWithZero)
            record.passOnWith = HHOOK{};
        MSG message;
        PostMessage(window_, WM_USER, 0, 0);
        // Both messages are posted before either is taken: the first triggers the removal, the
        // second shows that hook 2 is really out of the chain.
        PostMessage(window_, WM_USER + 1, 0, 0);
        ASSERT_TRUE(PeekMessage(&message, HWND{}, 0, 0, PM_REMOVE));
        ASSERT_TRUE(PeekMessage(&message, HWND{}, 0, 0, PM_REMOVE));
        // The removed hook saw the first message only; the rest of the chain saw both.
        using Seen = std::vector<std::pair<int, UINT>>;
        EXPECT_EQ(record.seen, (Seen{{2, WM_USER}, {1, WM_USER}, {1, WM_USER + 1}}));
        EXPECT_FALSE(UnhookWindowsHookEx(record.second)); // already gone
        // Hook 1 is still installed. Left in place, it would record the messages of the next pass
        // a second time.
        UnhookWindowsHookEx(record.first);
    }
}

TEST_F(Hooks, HidingAWindowInsideTheHookUnhooksItBeforeThePassOn)
{
    // A hint's dismissal: the hook hides the hint on a press, the hint's WM_SHOWWINDOW
    // handler unhooks and clears the handle, and the hook then passes on with that handle.
    HWND hint = Make("hint", WS_POPUP | WS_DISABLED, {400, 400, 500, 450});
    // Shows the hint without activating it. It lies away from (50, 50), so the click further down
    // goes to the fixture's window.
    SetWindowPos(hint, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InstallBoth(GetCurrentTask());
    record.hideOnPress = hint;
    Log().On(hint, [](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        // The handle is that of hook 2, set by InstallBoth. Clearing it makes the hook pass on
        // with 0, and the check for null keeps a later hide from unhooking twice.
        if (m == WM_SHOWWINDOW && w == FALSE && record.passOnWith != HHOOK{}) {
            UnhookWindowsHookEx(record.passOnWith);
            record.passOnWith = HHOOK{};
        }
        return std::nullopt;
    });
    DrainMessages();
    record.seen.clear();
    System().InjectMouseButton(50, 50, PointerButton::Left, true);
    System().InjectMouseButton(50, 50, PointerButton::Left, false);
    DrainMessages();
    EXPECT_FALSE(IsWindowVisible(hint));
    using Seen = std::vector<std::pair<int, UINT>>;
    std::erase_if(record.seen, [](const auto& entry) { return entry.second == WM_PAINT; });
    // Hook 2 sees the press and is removed while handling it, yet hook 1 still gets that press.
    // The release reaches hook 1 alone.
    EXPECT_EQ(record.seen, (Seen{{2, WM_LBUTTONDOWN}, {1, WM_LBUTTONDOWN}, {1, WM_LBUTTONUP}}));
    // Hiding it again sends nothing and finds no hook to remove.
    Log().Clear();
    ShowWindow(hint, SW_HIDE);
    EXPECT_TRUE(Log().Take().empty());
}

TEST_F(Hooks, HookMayChangeTheMessageItSees)
{
    record.first = SetWindowsHookEx(
        WH_GETMESSAGE,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            // Writes into the MSG itself before the caller gets it, so the message posted with
            // wParam 1 is dispatched with 99.
            reinterpret_cast<MSG*>(lParam)->wParam = 99;
            return CallNextHookEx(record.first, code, wParam, lParam);
        },
        HINSTANCE{}, GetCurrentTask());
    PostMessage(window_, WM_USER, 1, 0);
    DrainMessages();
    EXPECT_TRUE(SequenceIs(Log().Take(), {{"w", WM_USER, 99}}));
}

TEST_F(Hooks, BadHandlesAndTypesFailHarmlessly)
{
    // Three refusals, one argument wrong in each: no procedure, an unknown hook type, and a handle
    // that names no task. Each gives a null handle.
    EXPECT_EQ(SetWindowsHookEx(WH_GETMESSAGE, nullptr, HINSTANCE{}, GetCurrentTask()), HHOOK{});
    EXPECT_EQ(SetWindowsHookEx(99, FirstHook, HINSTANCE{}, GetCurrentTask()), HHOOK{});
    EXPECT_EQ(SetWindowsHookEx(WH_GETMESSAGE, FirstHook, HINSTANCE{}, HTASK{0x1234}), HHOOK{});
    EXPECT_FALSE(UnhookWindowsHookEx(HHOOK{}));
    EXPECT_FALSE(UnhookWindowsHookEx(HHOOK{0xDEAD}));
    MSG message{};
    // No hook is installed in this test, so with an unknown handle there is nobody to pass the
    // message to, and the answer is 0.
    EXPECT_EQ(CallNextHookEx(HHOOK{0xDEAD}, HC_ACTION, 0, reinterpret_cast<LPARAM>(&message)), 0);
}

} // namespace
} // namespace velmora::test
