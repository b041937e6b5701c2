// A modal run built the way the forms toolkit builds it (cancel the capture, remember the
// active window, disable the task's enabled visible top-level windows, run a loop, then
// enable exactly those again and give the activation back): the window system's part in
// it is that every step does what the run relies on.
#include "WindowSystemTest.h"

#include "platform/kernel/Task.h"

namespace velmora::test {
namespace {

using namespace win;

// Runs a dialog modally on top of the window system and checks what is disabled, active and
// captured during the run and after it. RunModal blocks in a message loop until the state's result
// is nonzero, so a test queues its checks and input with Display().Then and Display().Click before
// calling it. The state lists the windows this run disabled, which lets nested runs undo their own
// changes without touching those of the outer run.
struct ModalState {
    HWND dialog{};
    std::vector<HWND> disabled;
    int result = 0;
};

// The enumeration callback has no captures and reaches the running state through this pointer.
ModalState* modal = nullptr;

void RunModal(ModalState& state)
{
    // Kept on the stack so that a run started from a handler of the outer dialog can put the outer
    // state back when it ends.
    ModalState* outer = modal;
    modal = &state;
    // The window holding the capture is told first, while it still has it; the release that
    // follows covers a window that did not let go itself.
    if (HWND capture = GetCapture(); capture != HWND{})
        SendMessage(capture, WM_CANCELMODE, 0, 0);
    ReleaseCapture();
    // Read before the disabling and showing below, which can both change the active window.
    HWND remembered = GetActiveWindow();
    EnumTaskWindows(
        GetCurrentTask(),
        [](HWND hwnd, LPARAM) -> BOOL {
            // A window that is already disabled is not listed, and so is not enabled by mistake at
            // the end.
            if (hwnd != modal->dialog && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
                modal->disabled.push_back(hwnd);
                EnableWindow(hwnd, FALSE);
            }
            return TRUE;
        },
        0);
    ShowWindow(state.dialog, SW_SHOW);
    MSG message;
    // The result is tested before waiting, so a handler that sets it ends the loop once its
    // dispatch returns. Set from elsewhere, it goes unnoticed until GetMessage returns. WM_QUIT
    // also ends the loop, with the result still 0.
    while (state.result == 0 && GetMessage(&message, HWND{}, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    // Asked before hiding, since hiding the dialog can itself move the activation.
    bool stillActive = GetActiveWindow() == state.dialog;
    ShowWindow(state.dialog, SW_HIDE);
    for (HWND hwnd : state.disabled)
        EnableWindow(hwnd, TRUE);
    // Comes after the enabling, so the remembered window is not activated while disabled. If the
    // activation had already gone elsewhere, it stays there.
    if (stillActive)
        SetActiveWindow(remembered);
    modal = outer;
}

class Modal : public WindowSystemTest {
protected:
    // One window for each branch of the filter in RunModal: enabled and visible, already disabled,
    // hidden, and owned by another task. The dialog starts hidden because RunModal shows it.
    void SetUp() override
    {
        controlPanel_ = Make("cpl", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 300, 200});
        disabledAlready_ = Make("disabled", WS_POPUP | WS_VISIBLE | WS_DISABLED, {0, 300, 100, 400});
        hidden_ = Make("hidden", WS_POPUP, {400, 300, 500, 400});
        other_ = CreateTask("OTHER");
        {
            // Windows made in this scope belong to the other task; it closes before the dialog is
            // made.
            TaskScope asOther(other_);
            foreign_ = Make("foreign", WS_POPUP | WS_VISIBLE, {500, 0, 600, 100});
        }
        dialog_ = Make("dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, {100, 100, 400, 300}, HWND{}, WS_EX_DLGMODALFRAME);
        SetActiveWindow(controlPanel_);
        DrainMessages();
        Log().Clear();
    }

    void TearDown() override
    {
        // The window goes before the task that owns it.
        DestroyWindow(foreign_);
        DestroyTask(other_);
    }

    HWND controlPanel_{};
    HWND disabledAlready_{};
    HWND hidden_{};
    HWND foreign_{};
    HWND dialog_{};
    HTASK other_{};
};

TEST_F(Modal, DisablesTheTasksWindowsAndGivesEverythingBack)
{
    ModalState state{dialog_, {}, 0};
    Display().Then([&](WindowSystem&) {
        EXPECT_FALSE(IsWindowEnabled(controlPanel_));
        EXPECT_FALSE(IsWindowEnabled(disabledAlready_));
        EXPECT_TRUE(IsWindowEnabled(hidden_));  // not visible: left alone
        EXPECT_TRUE(IsWindowEnabled(foreign_)); // another task's
        EXPECT_EQ(GetActiveWindow(), dialog_);
        Log().Clear();
    });
    // y = 50 lies within the panel's 0 to 200 but above the dialog's top at 100.
    Display().Click(150, 50); // on the Control Panel's part outside the dialog
    Display().Then([&](WindowSystem&) {
        EXPECT_TRUE(Only(Log().Take(), "cpl").empty()); // a disabled window gets no input
        PostMessage(dialog_, WM_USER, 0, 0);
    });
    // Ends the run from inside a dispatch, so no extra message is needed to wake the loop.
    Log().On(dialog_, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER)
            state.result = 1;
        return std::nullopt;
    });
    RunModal(state);
    EXPECT_EQ(state.disabled, std::vector<HWND>{controlPanel_});
    EXPECT_TRUE(IsWindowEnabled(controlPanel_));
    EXPECT_FALSE(IsWindowEnabled(disabledAlready_));
    EXPECT_FALSE(IsWindowVisible(dialog_));
    EXPECT_EQ(GetActiveWindow(), controlPanel_);
    EXPECT_EQ(GetFocus(), controlPanel_);
}

TEST_F(Modal, CancelsTheCaptureFirst)
{
    SetCapture(controlPanel_);
    // Drops whatever setting the capture logged, as the test looks at the very first message.
    Log().Clear();
    ModalState state{dialog_, {}, 0};
    Display().Then([&](WindowSystem&) {
        state.result = 2;
        PostMessage(dialog_, WM_NULL, 0, 0); // wakes the loop, which then sees the result
    });
    RunModal(state);
    std::vector<Logged> log = Log().Take();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().window, "cpl");
    EXPECT_EQ(log.front().message, static_cast<UINT>(WM_CANCELMODE));
    EXPECT_EQ(GetCapture(), HWND{});
}

TEST_F(Modal, NestedRunRestoresEachLevel)
{
    // Hidden until its own run, so the outer run does not put it on its disabled list.
    HWND box = Make("box", WS_POPUP | WS_CAPTION, {150, 150, 300, 250}, HWND{}, WS_EX_DLGMODALFRAME);
    ModalState outer{dialog_, {}, 0};
    ModalState inner{box, {}, 0};
    // The first step opens the inner run through the dialog's handler, the second is then served
    // by the inner loop, and the third runs after that loop has ended.
    Display().Then([&](WindowSystem&) { PostMessage(dialog_, WM_USER, 0, 0); });
    Display().Then([&](WindowSystem&) {
        EXPECT_FALSE(IsWindowEnabled(dialog_));
        EXPECT_EQ(GetActiveWindow(), box);
        inner.result = 1;
        PostMessage(box, WM_NULL, 0, 0);
    });
    Display().Then([&](WindowSystem&) {
        EXPECT_TRUE(IsWindowEnabled(dialog_));
        EXPECT_EQ(GetActiveWindow(), dialog_);
        outer.result = 1;
        PostMessage(dialog_, WM_NULL, 0, 0);
    });
    Log().On(dialog_, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER)
            RunModal(inner); // a message box opened from a handler of the dialog
        return std::nullopt;
    });
    RunModal(outer);
    // The panel is missing here because the outer run had already disabled it; the inner run gives
    // back the dialog alone.
    EXPECT_EQ(inner.disabled, std::vector<HWND>{dialog_});
    EXPECT_EQ(GetActiveWindow(), controlPanel_);
    EXPECT_TRUE(IsWindowEnabled(controlPanel_));
    EXPECT_TRUE(Display().Finished());
}

} // namespace
} // namespace velmora::test
