// The caret: shown by inverting its rectangle, blinking on the virtual clock, nesting
// hides and shows, kept whole while its window repaints, and gone with its window.
#include "WindowSystemTest.h"

namespace velmora::test {
namespace {

using namespace win;

class Carets : public WindowSystemTest {
protected:
    // A white window at (100, 100); the caret of 2 x 10 pixels at client (5, 5) lies on
    // screen pixels (105..106, 105..114).
    void SetUp() override
    {
        const char* white = RecordingClass("WhiteBox", 0, HBRUSH(COLOR_WINDOW + 1));
        edit_ = Make("edit", WS_POPUP | WS_VISIBLE, {100, 100, 200, 130}, HWND{}, 0, white);
        DrainMessages();
        CreateCaret(edit_, HBITMAP{}, 2, 10);
        SetCaretPos(5, 5);
    }

    bool CaretShows() const
    {
        Pixel inverted = PixelFromColor(GetSysColor(COLOR_WINDOW)) ^ 0x00FFFFFF;
        const Bitmap& screen = system_->Screen();
        return screen.At(105, 105) == inverted && screen.At(106, 114) == inverted && screen.At(107, 105) != inverted;
    }

    HWND edit_{};
};

TEST_F(Carets, StartsHiddenThenBlinksOnTheClock)
{
    EXPECT_FALSE(CaretShows());
    ShowCaret(edit_);
    EXPECT_TRUE(CaretShows());
    std::vector<bool> phases;
    for (int step = 0; step < 4; ++step) {
        Display().Wait(GetCaretBlinkTime());
        Display().Then([&](WindowSystem&) { phases.push_back(CaretShows()); });
    }
    RunMessageLoop();
    EXPECT_EQ(phases, (std::vector<bool>{false, true, false, true}));
}

TEST_F(Carets, HidesNestAndMovesWhole)
{
    ShowCaret(edit_);
    HideCaret(edit_);
    HideCaret(edit_);
    EXPECT_FALSE(CaretShows());
    ShowCaret(edit_);
    EXPECT_FALSE(CaretShows());
    ShowCaret(edit_);
    EXPECT_TRUE(CaretShows());
    SetCaretPos(40, 5);
    EXPECT_FALSE(CaretShows()); // nothing left at the old place
    POINT position;
    GetCaretPos(&position);
    EXPECT_EQ(position, (POINT{40, 5}));
    EXPECT_EQ(System().Screen().At(140, 105), PixelFromColor(GetSysColor(COLOR_WINDOW)) ^ 0x00FFFFFF);
}

TEST_F(Carets, StaysWholeWhileItsWindowRepaints)
{
    ShowCaret(edit_);
    InvalidateRect(edit_, nullptr, TRUE);
    DrainMessages(); // erased white again, caret put back after
    EXPECT_TRUE(CaretShows());
    RECT part{0, 0, 6, 30}; // over half of the caret
    InvalidateRect(edit_, &part, TRUE);
    DrainMessages();
    EXPECT_TRUE(CaretShows());
}

TEST_F(Carets, GoesWithItsWindowOrWhenDestroyed)
{
    ShowCaret(edit_);
    DestroyCaret();
    EXPECT_FALSE(CaretShows());
    CreateCaret(edit_, HBITMAP{}, 2, 10);
    SetCaretPos(5, 5);
    ShowCaret(edit_);
    HWND other = Make("other", WS_POPUP, {0, 0, 10, 10});
    ShowCaret(other); // only the owner shows or hides it
    HideCaret(other);
    EXPECT_TRUE(CaretShows());
    DestroyWindow(edit_);
    DrainMessages();
    EXPECT_EQ(System().Caret().NextBlink(), std::nullopt);
}

} // namespace
} // namespace velmora::test
