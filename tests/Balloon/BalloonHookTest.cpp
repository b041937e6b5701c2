// The hook that dismisses a showing balloon: messages the task takes from its queue,
// whichever loop takes them, close it on the second mouse move or on any button press,
// on a client area or a frame; nothing else closes it through the hook, and no hook is
// left once the balloon is hidden, its window is gone or the library has ended.
#include "tests/Balloon/BalloonSession.h"

#include "Balloon/BalloonHint.h"
#include "Balloon/BalloonHook.h"
#include "platform/kernel/Task.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using win::UINT;

// Tests start with a visible form and a drained queue, so that the message PostAndTake takes is
// the one it posted. They read HookHandle and FirstMoveSeen, the state the unit keeps from one
// balloon to the next, directly.
class BalloonHookTest : public BalloonSession {
protected:
    BalloonHookTest() : form_(MakeForm({"TTestForm", "Dialog", {{"ClientWidth", 300}, {"ClientHeight", 200}}}))
    {
        // Shown and drained before any balloon exists: a message left over from showing the form
        // would otherwise be taken in place of the first posted one.
        form_.Show();
        Drain();
    }

    void ShowBalloon() { ShowBalloonAt({400, 300}, "Beeps at all warnings"); }

    // Posts a message to the form and takes it from the queue as any loop of the task
    // would, without dispatching it; answers the message taken.
    win::MSG PostAndTake(UINT message, win::WPARAM wParam = 0)
    {
        // The point is the same for each message, so two posted moves differ in nothing: the hook
        // counts move messages, not distance travelled.
        win::PostMessage(form_.Handle(), message, wParam, win::MAKELPARAM(20, 20));
        win::MSG taken{};
        // A message hook runs inside this call, before it returns, so callers can check the
        // balloon straight afterwards. The null window and the zero range let any message of the
        // task through.
        EXPECT_TRUE(win::PeekMessage(&taken, win::HWND{}, 0, 0, win::PM_REMOVE));
        return taken;
    }

    // The hook is gone, from the unit's record and from the window system.
    void ExpectNoHook()
    {
        // Both checks are needed: a cleared handle alone would not show that the hook was removed,
        // and a removed hook could leave a stale handle behind.
        EXPECT_EQ(HookHandle, win::HHOOK{});
        EXPECT_FALSE(AnyMessageHook());
    }

    TestForm& form_;
};

TEST_F(BalloonHookTest, ShowingTheBalloonArmsTheHook)
{
    ExpectNoHook();
    // Set beforehand, so that the false below proves that the activation cleared the flag and not
    // that it was never set.
    FirstMoveSeen = true;
    ShowBalloon();
    EXPECT_NE(HookHandle, win::HHOOK{});
    EXPECT_TRUE(AnyMessageHook());
    EXPECT_FALSE(FirstMoveSeen);
}

TEST_F(BalloonHookTest, TheFirstMoveKeepsTheBalloonAndTheSecondClosesIt)
{
    ShowBalloon();
    PostAndTake(win::WM_MOUSEMOVE);
    EXPECT_TRUE(BalloonShows());
    EXPECT_TRUE(FirstMoveSeen);
    // The first move only set FirstMoveSeen; this one finds it set and hides the balloon. The flag
    // stays true afterwards, so the next balloon depends on its activation to start the count
    // again.
    PostAndTake(win::WM_MOUSEMOVE);
    EXPECT_FALSE(BalloonShows());
    ExpectNoHook();
    EXPECT_TRUE(FirstMoveSeen) << "only an activation clears it";
}

class ButtonDownTest : public BalloonHookTest, public ::testing::WithParamInterface<UINT> {};

TEST_P(ButtonDownTest, ClosesTheBalloonAtOnceAndPassesTheMessageOn)
{
    ShowBalloon();
    // HTCLIENT goes with the frame messages too, where wParam is the hit-test code, so closing
    // cannot depend on that code naming a part of the frame.
    const win::MSG taken = PostAndTake(GetParam(), win::HTCLIENT);
    EXPECT_FALSE(BalloonShows());
    ExpectNoHook();
    EXPECT_EQ(taken.message, GetParam()) << "the message is not changed";
    EXPECT_EQ(taken.hwnd, form_.Handle());
    EXPECT_FALSE(FirstMoveSeen) << "no move was needed";
}

INSTANTIATE_TEST_SUITE_P(ClientAndFrame, ButtonDownTest,
                         ::testing::Values(win::WM_NCLBUTTONDOWN, win::WM_NCRBUTTONDOWN, win::WM_NCMBUTTONDOWN,
                                           win::WM_LBUTTONDOWN, win::WM_RBUTTONDOWN, win::WM_MBUTTONDOWN));

class NotThroughTheHookTest : public BalloonHookTest, public ::testing::WithParamInterface<UINT> {};

TEST_P(NotThroughTheHookTest, LeavesTheBalloonShowing)
{
    ShowBalloon();
    // Kept for comparison: an equal handle afterwards shows that the hook stayed in place, where a
    // non-null one could also be a hook installed anew.
    const win::HHOOK armed = HookHandle;
    PostAndTake(GetParam());
    EXPECT_TRUE(BalloonShows());
    EXPECT_EQ(HookHandle, armed);
    // This matters most for WM_NCMOUSEMOVE: a move over the frame does not count as the first
    // move.
    EXPECT_FALSE(FirstMoveSeen);
}

// A double click still closes a balloon in practice, because its first press arrives as a plain
// button-down message; the double-click message itself is ignored.
INSTANTIATE_TEST_SUITE_P(DoubleClicksReleasesAndKeys, NotThroughTheHookTest,
                         ::testing::Values(win::WM_LBUTTONDBLCLK, win::WM_RBUTTONDBLCLK, win::WM_MBUTTONDBLCLK,
                                           win::WM_NCLBUTTONDBLCLK, win::WM_LBUTTONUP, win::WM_RBUTTONUP,
                                           win::WM_MBUTTONUP, win::WM_NCLBUTTONUP, win::WM_NCMOUSEMOVE, win::WM_KEYDOWN,
                                           win::WM_KEYUP, win::WM_CHAR, win::WM_SYSKEYDOWN, win::WM_TIMER,
                                           win::WM_PAINT));

// Real presses, routed by the window system to the caption and to the client area.
TEST_F(BalloonHookTest, PressesOnTheCaptionAndTheClientAreaClose)
{
    win::RECT frame{};
    win::GetWindowRect(form_.Handle(), &frame);
    const win::POINT caption{frame.left + 60, frame.top + 8};
    const win::POINT client = form_.ClientToScreen({20, 20});
    // The two places differ in the message expected: the window system's own hit test decides
    // between a frame press and a client press.
    for (const auto& [place, expected] :
         {std::pair{caption, win::WM_NCLBUTTONDOWN}, std::pair{client, win::WM_LBUTTONDOWN}}) {
        SCOPED_TRACE(expected == win::WM_LBUTTONDOWN ? "client" : "caption");
        ShowBalloon();
        System().InjectMouseButton(place.x, place.y, PointerButton::Left, true);
        win::MSG taken{};
        // The press is taken but never dispatched, so the one on the caption does not start a
        // window drag with its own message loop.
        ASSERT_TRUE(win::PeekMessage(&taken, win::HWND{}, 0, 0, win::PM_REMOVE));
        EXPECT_EQ(taken.message, expected);
        EXPECT_FALSE(BalloonShows());
        ExpectNoHook();
        // The release is injected and drained before the next round, or the next PeekMessage would
        // take it in place of the new press.
        System().InjectMouseButton(place.x, place.y, PointerButton::Left, false);
        Drain();
    }
}

TEST_F(BalloonHookTest, MessagesOfANegativeCodeNeitherCloseNorCount)
{
    ShowBalloon();
    // Any of these would have an effect under a code of 0 or more: the press would close the
    // balloon at once, and the two moves together would close it as well.
    for (const UINT message : {win::WM_LBUTTONDOWN, win::WM_MOUSEMOVE, win::WM_MOUSEMOVE}) {
        win::MSG posted{form_.Handle(), message, 0, 0, 0, {}};
        EXPECT_EQ(BalloonHookProc(-1, 0, reinterpret_cast<win::LPARAM>(&posted)), 0);
    }
    EXPECT_TRUE(BalloonShows());
    EXPECT_FALSE(FirstMoveSeen);
}

// Installed before the balloon shows, so that it comes after the balloon's hook.
std::vector<UINT>* passedOn = nullptr;

win::LRESULT RecordingHook(int code, win::WPARAM wParam, win::LPARAM lParam)
{
    // Records nothing for a negative code or while no list is set, but passes the call on in
    // either case.
    if (code >= 0 && passedOn)
        passedOn->push_back(reinterpret_cast<const win::MSG*>(lParam)->message);
    return win::CallNextHookEx(win::HHOOK{}, code, wParam, lParam);
}

TEST_F(BalloonHookTest, TheRestOfTheChainStillGetsTheMessageAfterAClose)
{
    std::vector<UINT> seen;
    passedOn = &seen;
    const win::HHOOK recorder =
        win::SetWindowsHookEx(win::WH_GETMESSAGE, &RecordingHook, win::HINSTANCE{}, win::GetCurrentTask());
    ShowBalloon();
    // Drops whatever was recorded while the balloon was being shown, leaving room for exactly the
    // two messages below.
    seen.clear();
    PostAndTake(win::WM_RBUTTONDOWN);
    PostAndTake(win::WM_MOUSEMOVE);
    EXPECT_FALSE(BalloonShows());
    EXPECT_EQ(seen, (std::vector<UINT>{win::WM_RBUTTONDOWN, win::WM_MOUSEMOVE}));
    // ExpectNoHook does not fit here, since the recorder is still installed as a message hook of
    // its own.
    EXPECT_EQ(HookHandle, win::HHOOK{});
    // Removed before passedOn is cleared and before `seen` goes out of scope, because the recorder
    // writes through that pointer.
    win::UnhookWindowsHookEx(recorder);
    passedOn = nullptr;
}

TEST_F(BalloonHookTest, EachActivationKeepsOneHookOnly)
{
    ShowBalloon();
    const win::HHOOK first = HookHandle;
    // Activated again with no hide in between, so the activation itself has to replace the hook.
    // If it merely added one, the single cancel below would leave the other installed.
    ShowBalloonAt({100, 300}, "Tip");
    EXPECT_NE(HookHandle, first);
    EXPECT_FALSE(win::UnhookWindowsHookEx(first)) << "the first hook is no longer installed";
    Application->CancelHint();
    ExpectNoHook();
}

TEST_F(BalloonHookTest, EveryHideRemovesTheHook)
{
    struct Hide {
        const char* name;
        std::function<void()> hide;
    };
    // The library's exit stands last because it ends what the other entries work with. The lambdas
    // read Application when they run, so they use the object current in their round.
    const std::vector<Hide> hides = {
        {"the toolkit's cancel", [] { Application->CancelHint(); }},
        {"ShowWindow", [this] { win::ShowWindow(Balloon().ExistingHandle(), win::SW_HIDE); }},
        {"hints switched off", [] { Application->SetShowHint(false); }},
        {"the class switched", [] { TBalloonHint(nullptr).SetActive(false); }},
        {"the library's exit", [] { RunExitProcs(); }},
    };
    for (const Hide& hide : hides) {
        SCOPED_TRACE(hide.name);
        if (!Application)
            RestartOnScreen(640, 480);
        // Two of the entries leave hints or the balloon class switched off, so both are switched
        // on again before each show.
        Application->SetShowHint(true);
        TBalloonHint(nullptr).SetActive(true);
        ShowBalloon();
        // Without an armed hook, the check after hiding would pass without proving anything.
        ASSERT_TRUE(AnyMessageHook());
        hide.hide();
        ExpectNoHook();
    }
}

TEST_F(BalloonHookTest, ADestroyedBalloonTakesItsHookWithIt)
{
    auto* balloon = new TBalloonHintWindow(nullptr);
    win::SetCursorPos(300, 300);
    balloon->ActivateHint({}, "Tip");
    ASSERT_TRUE(AnyMessageHook());
    // Deleted while still showing and with no hide before it, so the removal has to come from the
    // destruction.
    delete balloon;
    ExpectNoHook();
}

TEST_F(BalloonHookTest, AShowNotificationOrAHiddenWindowsHideLeavesTheHook)
{
    ShowBalloon();
    const win::HHOOK armed = HookHandle;
    // TRUE announces a show; the same message with FALSE would announce a hide.
    win::SendMessage(Balloon().ExistingHandle(), win::WM_SHOWWINDOW, win::TRUE, 0);
    EXPECT_EQ(HookHandle, armed);
    EXPECT_TRUE(AnyMessageHook());
    Application->CancelHint();
    ExpectNoHook();
    // Hidden already: nothing to hide and nothing to remove.
    win::ShowWindow(Balloon().ExistingHandle(), win::SW_HIDE);
    ExpectNoHook();
}

// Through the toolkit's own loop: the balloon that the hint pause brings up survives a
// move within its control and closes on the next.
TEST_F(BalloonHookTest, TheToolkitsLoopClosesTheBalloonOnTheSecondMove)
{
    TestForm& form =
        MakeForm({"TTestForm",
                  "Hinted",
                  {{"Left", 0}, {"Top", 250}, {"ClientWidth", 300}, {"ClientHeight", 100}, {"ShowHint", true}},
                  {{"TButton",
                    "Button",
                    {{"Left", 20},
                     {"Top", 20},
                     {"Width", 200},
                     {"Height", 40},
                     {"Hint", std::string_view("Beeps at all warnings")}}}}});
    form.Show();
    Drain();
    const win::POINT inside = Find<TControl>(form, "Button").ClientToScreen({10, 10});
    std::vector<bool> shows;
    // Queues a look at the balloon as a step of its own, so that the three answers are taken
    // between the moves when RunSteps carries them out, not while the script is being written.
    auto record = [&] { Display().Then([&](WindowSystem&) { shows.push_back(BalloonShows()); }); };
    Display().Move(inside.x, inside.y);
    Display().Wait(800);
    record();
    // Five pixels further is still well inside the button, which is 200 wide. The move that
    // started the hint pause came before the hook existed, so this is the first one counted.
    Display().Move(inside.x + 5, inside.y);
    record();
    Display().Move(inside.x + 10, inside.y);
    record();
    RunSteps();
    EXPECT_EQ(shows, (std::vector<bool>{true, true, false}));
    ExpectNoHook();
}

} // namespace
} // namespace velmora::test
