// Focus and activation: who gets WM_SETFOCUS and WM_KILLFOCUS, WM_ACTIVATE and
// WM_NCACTIVATE, in which order, and what disabling and hiding do to them.
#include "WindowSystemTest.h"

namespace velmora::test {
namespace {

using namespace win;

// Starts each test with two visible top-level windows, front_ active and on top, the focus in its
// child first_, and an empty log.
class Focus : public WindowSystemTest {
protected:
    void SetUp() override
    {
        // The order matters: a visible popup takes the activation when created, so front_ must be
        // made after back_ to end up active.
        back_ = Make("back", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
        backChild_ = Make("backChild", WS_CHILD | WS_VISIBLE, {10, 10, 50, 30}, back_);
        front_ = Make("front", WS_POPUP | WS_VISIBLE, {300, 0, 500, 200});
        first_ = Make("first", WS_CHILD | WS_VISIBLE, {10, 10, 50, 30}, front_);
        second_ = Make("second", WS_CHILD | WS_VISIBLE, {10, 40, 50, 60}, front_);
        // Creating front_ gave the focus to front_ itself, so it is moved into the child here,
        // before the log is cleared.
        SetFocus(first_);
        DrainMessages();
        Log().Clear();
    }

    HWND back_{};
    HWND backChild_{};
    HWND front_{};
    HWND first_{};
    HWND second_{};
};

TEST_F(Focus, MovesBetweenSiblingsWithKillFocusFirst)
{
    EXPECT_EQ(SetFocus(second_), first_);
    // Each message names the other window in its wParam: WM_KILLFOCUS the one gaining the focus,
    // WM_SETFOCUS the one losing it.
    EXPECT_TRUE(SequenceIs(Log().Take(), {{"first", WM_KILLFOCUS, static_cast<WPARAM>(second_)},
                                          {"second", WM_SETFOCUS, static_cast<WPARAM>(first_)}}));
    EXPECT_EQ(GetFocus(), second_);
    EXPECT_EQ(SetFocus(second_), second_);
    EXPECT_TRUE(Log().Take().empty()); // the focus was there already
}

TEST_F(Focus, IntoAnotherTopLevelWindowActivatesItFirst)
{
    // Raising back_ sends position messages as well, which would only clutter the order checked
    // here.
    Log().Ignore({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED});
    EXPECT_EQ(SetFocus(backChild_), first_);
    // The focus takes two steps, from first to back and then from back to backChild, because
    // activating a window gives it the focus before SetFocus moves it on. The lParam of
    // WM_ACTIVATE carries the other window's handle in its low word.
    EXPECT_TRUE(SequenceIs(Log().Take(), {{"front", WM_NCACTIVATE, FALSE},
                                          {"front", WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(static_cast<WORD>(back_), 0)},
                                          {"back", WM_NCACTIVATE, TRUE},
                                          {"back", WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(static_cast<WORD>(front_), 0)},
                                          {"first", WM_KILLFOCUS, static_cast<WPARAM>(back_)},
                                          {"back", WM_SETFOCUS, static_cast<WPARAM>(first_)},
                                          {"back", WM_KILLFOCUS, static_cast<WPARAM>(backChild_)},
                                          {"backChild", WM_SETFOCUS, static_cast<WPARAM>(back_)}}));
    EXPECT_EQ(GetActiveWindow(), back_);
    EXPECT_EQ(GetTopWindow(HWND{}), back_); // activation raised it
}

TEST_F(Focus, NullTakesTheFocusAway)
{
    EXPECT_EQ(SetFocus(HWND{}), first_);
    EXPECT_TRUE(SequenceIs(Log().Take(), {{"first", WM_KILLFOCUS, 0}}));
    EXPECT_EQ(GetFocus(), HWND{});
    // Taking the focus away leaves the activation alone.
    EXPECT_EQ(GetActiveWindow(), front_);
}

TEST_F(Focus, DisablingTheFocusWindowOrItsParentTakesTheFocus)
{
    // Disabling front_ sends WM_CANCELMODE and WM_ENABLE to front_, while WM_KILLFOCUS still goes
    // to first_, the window that had the focus. Hence the name varies in two of the three expected
    // entries.
    for (HWND disabled : {first_, front_}) {
        // The pass before ended with the focus nowhere, so it is put back, and the messages of
        // doing so are thrown away.
        SetFocus(first_);
        Log().Clear();
        EnableWindow(disabled, FALSE);
        std::string name = Log().NameOf(disabled);
        std::vector<Expected> expected{{name, WM_CANCELMODE}, {"first", WM_KILLFOCUS, 0}, {name, WM_ENABLE, FALSE}};
        EXPECT_TRUE(SequenceIs(Log().Take(), expected));
        EXPECT_EQ(GetFocus(), HWND{});
        EXPECT_FALSE(IsWindowEnabled(disabled));
        // EnableWindow answers whether the window was disabled before the call, not whether it
        // succeeded. Enabling also readies the window for the next pass, and does not bring the
        // focus back.
        EXPECT_TRUE(EnableWindow(disabled, TRUE)); // it was disabled
        EXPECT_TRUE(SequenceIs(Log().Take(), {{name, WM_ENABLE, TRUE}}));
    }
    EXPECT_FALSE(EnableWindow(first_, TRUE)); // enabled already: nothing sent
    EXPECT_TRUE(Log().Take().empty());
}

TEST_F(Focus, HidingTheActiveWindowActivatesTheNextOne)
{
    ShowWindow(front_, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), back_);
    // The focus goes to back_ itself, not to its child.
    EXPECT_EQ(GetFocus(), back_);
    // A disabled window is passed over; with nothing left, nothing is active.
    EnableWindow(back_, FALSE);
    // Showing front_ makes it active again, so that hiding it a second time has an activation to
    // pass on; back_, the one other top-level window, is now disabled.
    ShowWindow(front_, SW_SHOW);
    ShowWindow(front_, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), HWND{});
    EXPECT_EQ(GetFocus(), HWND{});
}

TEST_F(Focus, HidingAChildWithTheFocusGivesItToTheParent)
{
    ShowWindow(first_, SW_HIDE);
    // The parent is visible and enabled here; the next test covers parents that cannot take the
    // focus.
    EXPECT_EQ(GetFocus(), front_);
}

TEST_F(Focus, LeavingAWindowGivesTheFocusToItsParentOnlyWhenTheParentCanHaveIt)
{
    // The focus is in `child`, inside `holder`, inside front_. A hidden parent cannot
    // have it, nor one being destroyed (here the holder hands the focus to the child as
    // it goes).
    enum class Ending { HideChild, DestroyChild, DestroyHolder };
    struct Case {
        const char* description;
        bool holderShown;
        Ending ending;
        const char* focusAfter; // "" for none
    };
    const std::vector<Case> cases{
        {"hidden, in a shown parent", true, Ending::HideChild, "holder"},
        {"hidden, in a hidden parent", false, Ending::HideChild, ""},
        {"destroyed", true, Ending::DestroyChild, "holder"},
        {"destroyed with its parent", true, Ending::DestroyHolder, ""},
    };
    for (const Case& leaving : cases) {
        SCOPED_TRACE(leaving.description);
        // Each pass builds a fresh pair inside front_, with the holder shown or hidden as the case
        // asks.
        HWND holder = Make("holder", WS_CHILD | (leaving.holderShown ? WS_VISIBLE : 0), {10, 70, 190, 190}, front_);
        HWND child = Make("child", WS_CHILD | WS_VISIBLE, {10, 10, 50, 30}, holder);
        SetFocus(child);
        // Shows that a child takes the focus even when its holder is hidden. Without this check,
        // the case expecting no focus could pass just because the child never had it.
        ASSERT_EQ(GetFocus(), child);
        switch (leaving.ending) {
        case Ending::HideChild:
            ShowWindow(child, SW_HIDE);
            break;
        case Ending::DestroyChild:
            DestroyWindow(child);
            break;
        case Ending::DestroyHolder:
            // WM_DESTROY reaches a parent before its children, so the child still exists and can
            // take the focus here. When the child is destroyed in its turn, the focus must not go
            // back to the holder, which is already on its way out.
            Log().On(holder, [child](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                if (message == WM_DESTROY)
                    SetFocus(child);
                return std::nullopt;
            });
            DestroyWindow(holder);
            Log().On(holder, [](HWND, UINT, WPARAM, LPARAM) { return std::optional<LRESULT>(); });
            break;
        }
        // With no focus there is no window to look up, so the empty string stands for that.
        EXPECT_EQ(GetFocus() == HWND{} ? std::string() : Log().NameOf(GetFocus()), leaving.focusAfter);
        // Clears the pair away for the next pass. In the last case the holder is gone already and
        // the call just answers FALSE.
        DestroyWindow(holder);
    }
}

TEST_F(Focus, SetActiveWindowAnswersThePreviousOne)
{
    EXPECT_EQ(SetActiveWindow(back_), front_);
    EXPECT_EQ(GetActiveWindow(), back_);
    // The handle belongs to no window: the answer is null, and back_ stays active.
    EXPECT_EQ(SetActiveWindow(HWND{0x7777}), HWND{});
    EXPECT_EQ(GetActiveWindow(), back_);
}

TEST_F(Focus, CaptionShowsTheActiveColours)
{
    SetActiveWindow(back_);
    // Created visible, so it takes the activation from back_ and is painted in the active colour
    // first.
    HWND caption = Make("caption", WS_POPUP | WS_CAPTION | WS_VISIBLE, {50, 250, 250, 350});
    DrainMessages();
    // A reference to the live screen, not a copy, so each At call below sees what was painted up
    // to then.
    const Bitmap& screen = System().Screen();
    Pixel active = PixelFromColor(GetSysColor(COLOR_ACTIVECAPTION));
    Pixel inactive = PixelFromColor(GetSysColor(COLOR_INACTIVECAPTION));
    // A pixel of the caption bar away from the title text.
    EXPECT_EQ(screen.At(53, 253), active);
    SetActiveWindow(back_);
    // No messages are pumped after SetActiveWindow, so the caption has to be repainted within the
    // call.
    EXPECT_EQ(screen.At(53, 253), inactive);
    SetActiveWindow(caption);
    EXPECT_EQ(screen.At(53, 253), active);
}

} // namespace
} // namespace velmora::test
