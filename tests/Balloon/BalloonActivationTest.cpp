// Showing a balloon through its window: the size it takes for its text, where it opens
// beside the pointer and where it flips at the screen's edges (the worked examples on a
// 640 x 480 screen), the window's style and class, and sizing when the text changes.
#include "tests/Balloon/BalloonSession.h"
#include "tests/Balloon/GeometryPrinting.h"

#include "Balloon/BalloonHint.h"
#include "platform/gdi/Gdi.h"

#include <string>

namespace velmora::test {
namespace {

using win::POINT;
using win::RECT;

// One line, 100 x 13 pixels in the hint font.
constexpr std::string_view HundredPixels = "Beeps at all warnings";
// One line of 15 pixels.
constexpr std::string_view FifteenPixels = "Tip";

// Fixture for a balloon at the start values, whose shadow is 8 pixels deep. The window is then 43
// pixels wider than its text (8 of shadow, 15 beside the tail, 10 of padding on each side) and 48
// higher, so the 100 x 13 example takes 143 x 61. The expected rectangles in these tests are built
// from those two sums.
class BalloonActivationTest : public BalloonSession {
protected:
    // The base session is constructed first, so the settings already hold their start values here.
    BalloonActivationTest()
    {
        // As the dialog's component sets them.
        TBalloonHint component(nullptr);
        // Writing the width is what derives the limit in force: -4 means a quarter of the screen,
        // 640 / 4 = 160. The result is kept in the shared settings, so it outlasts this local
        // component.
        component.SetMaxWidth(-4);
    }

    // Measures a text independently of the balloon's own sizing, in the same canvas and font.
    // Nothing is drawn: DT_CALCRECT only sets the rectangle's right and bottom to what the wrapped
    // text needs. An ampersand counts as an ordinary character because of DT_NOPREFIX.
    RECT Measured(std::string_view text, int width)
    {
        TCanvas& canvas = Balloon().Canvas();
        // The measurement uses whatever font the device context holds, so the canvas's font has to
        // be selected first.
        canvas.SelectFont();
        RECT rect{0, 0, width, 0};
        win::DrawText(canvas.Handle(), text, &rect, win::DT_CALCRECT | win::DT_WORDBREAK | win::DT_NOPREFIX);
        return rect;
    }
};

// Checks the ground the other expectations stand on. If the hint font measured differently, this
// test would fail along with them and point to the cause. The width 117 is the limit of 160 less
// the margin of 43.
TEST_F(BalloonActivationTest, TheExampleTextMeasuresOneLineOfAHundredPixels)
{
    EXPECT_EQ(Measured(HundredPixels, 117), (RECT{0, 0, 100, 13}));
    EXPECT_EQ(Measured(FifteenPixels, 117), (RECT{0, 0, 15, 13}));
}

// One placement: the position asked for and the pointer, then the position and window rectangle
// expected after flipping.
struct PlacementCase {
    const char* name;
    TBalloonPosition wanted;
    POINT pointer;
    TBalloonPosition shown;
    RECT rect;
};

class BalloonPlacementThroughTheWindowTest : public BalloonActivationTest,
                                             public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(BalloonPlacementThroughTheWindowTest, OpensBesideThePointerAndFlipsAtTheEdges)
{
    const PlacementCase& placement = GetParam();
    // Set before the balloon is shown, because an activation starts from the setting.
    BalloonSettings.Position = placement.wanted;
    ShowBalloonAt(placement.pointer, HundredPixels);
    EXPECT_EQ(ShownRect(), placement.rect);
    EXPECT_EQ(Balloon().ShownPosition(), placement.shown);
    EXPECT_EQ(BalloonSettings.Position, placement.wanted) << "the setting is never changed by a flip";
    EXPECT_EQ(Balloon().Caption(), HundredPixels);
}

// A window to the right starts at the pointer's x, so at 497 it ends at 497 + 143 = 640 and still
// fits, while at 498 it flips left. "Below right" alone is moved one pixel right and down: from y
// = 418 it ends at 418 + 1 + 61 = 480 and fits, from 419 it would end at 481 and flips. "Below
// left" has no such pixel and still fits at 419. Both directions can flip at once, as in the
// corner cases.
INSTANTIATE_TEST_SUITE_P(
    Screen640x480, BalloonPlacementThroughTheWindowTest,
    ::testing::Values(
        PlacementCase{"InTheMiddle", bpAboveRight, {300, 240}, bpAboveRight, {300, 179, 443, 240}},
        PlacementCase{"NearTheTop", bpAboveRight, {300, 30}, bpBelowRight, {301, 31, 444, 92}},
        PlacementCase{"NearTheRight", bpAboveRight, {600, 240}, bpAboveLeft, {457, 179, 600, 240}},
        PlacementCase{"NearTheTopRight", bpAboveRight, {600, 30}, bpBelowLeft, {457, 30, 600, 91}},
        PlacementCase{"BelowRightNearTheBottomRight", bpBelowRight, {600, 460}, bpAboveLeft, {457, 399, 600, 460}},
        PlacementCase{"AboveLeftNearTheTopLeft", bpAboveLeft, {20, 10}, bpBelowRight, {21, 11, 164, 72}},
        PlacementCase{"RightEdgeExactlyAtTheScreensEdge", bpAboveRight, {497, 240}, bpAboveRight, {497, 179, 640, 240}},
        PlacementCase{"OnePixelFurtherFlipsLeft", bpAboveRight, {498, 240}, bpAboveLeft, {355, 179, 498, 240}},
        PlacementCase{"BelowLeftBottomExactlyAtTheEdge", bpBelowLeft, {300, 419}, bpBelowLeft, {157, 419, 300, 480}},
        PlacementCase{"BelowLeftOnePixelLowerFlipsAbove", bpBelowLeft, {300, 420}, bpAboveLeft, {157, 359, 300, 420}},
        PlacementCase{"BelowRightFitsOnePixelHigher", bpBelowRight, {300, 418}, bpBelowRight, {301, 419, 444, 480}},
        PlacementCase{"BelowRightFlipsOnePixelEarlier", bpBelowRight, {300, 419}, bpAboveRight, {300, 358, 443, 419}},
        PlacementCase{"PositionPastTheFourStaysAtTheOrigin",
                      static_cast<TBalloonPosition>(6),
                      {300, 240},
                      static_cast<TBalloonPosition>(6),
                      {0, 0, 143, 61}}),
    [](const ::testing::TestParamInfo<PlacementCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(BalloonActivationTest, TheWindowIsTopmostWithoutTakingTheActivation)
{
    // A form is shown first so that there is an active window for the balloon to leave alone.
    TestForm& form = MakeForm({"TTestForm", "Dialog", {{"ClientWidth", 200}, {"ClientHeight", 100}}});
    form.Show();
    Drain();
    const win::HWND active = win::GetActiveWindow();
    ASSERT_EQ(active, form.Handle());
    ShowBalloonAt({300, 240}, HundredPixels);
    const win::HWND balloon = Balloon().ExistingHandle();
    EXPECT_EQ(win::GetActiveWindow(), active);
    EXPECT_NE(win::GetWindowLong(balloon, win::GWL_EXSTYLE) & win::WS_EX_TOPMOST, 0);
    // The whole style is compared, not single bits, so an added border or caption style would fail
    // here.
    EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLong(balloon, win::GWL_STYLE)),
              win::WS_POPUP | win::WS_DISABLED | win::WS_VISIBLE);
    EXPECT_FALSE(win::IsWindowEnabled(balloon));
    RECT client{};
    win::GetClientRect(balloon, &client);
    EXPECT_EQ(client, (RECT{0, 0, 143, 61})) << "no border: the client area is the whole window";
    win::WNDCLASS windowClass;
    ASSERT_TRUE(win::GetClassInfo(win::HINSTANCE{}, "TBalloonHintWindow", &windowClass));
    EXPECT_NE(windowClass.style & win::CS_SAVEBITS, 0u);
    // A result of 1 tells Windows that the background is dealt with, so it does no erasing of its
    // own.
    EXPECT_EQ(win::SendMessage(balloon, win::WM_ERASEBKGND, 0, 0), 1);
}

// One sizing: the MaxWidth written, the pointer and the text, then the widths expected.
struct SizeCase {
    const char* name;
    std::int16_t maxWidth;
    POINT pointer;
    std::string text;
    // The width the text is measured in, and the width it takes there.
    int measuredIn;
    // The whole window's width, margins included.
    int width;
};

class BalloonSizeThroughTheWindowTest : public BalloonActivationTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BalloonSizeThroughTheWindowTest, TakesTheTextsSizeWithinTheLimitPlusTheMargins)
{
    const SizeCase& sizing = GetParam();
    // Replaces the -4 written by the fixture. The component lives only for this statement, but the
    // limit it derives stays in the shared settings.
    TBalloonHint(nullptr).SetMaxWidth(sizing.maxWidth);
    ShowBalloonAt(sizing.pointer, sizing.text);
    const RECT measured = Measured(sizing.text, sizing.measuredIn);
    EXPECT_EQ(Balloon().Width(), sizing.width);
    // The height is not listed in the table but follows from the measured text, so wrapped cases
    // need no line count.
    EXPECT_EQ(Balloon().Height(), measured.bottom + 48);
    const std::optional<RECT> shown = ShownRect();
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->right - shown->left, sizing.width);
    EXPECT_EQ(shown->bottom - shown->top, measured.bottom + 48);
}

// Each copy is followed by a space, the last one too, so the result can wrap between copies. Three
// copies of the 21-character example make 66 characters.
std::string Repeated(std::string_view text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += std::string(text) + " ";
    return repeated;
}

// The text is measured in the limit less 43: 160 - 43 = 117, and for the pointer's 540 pixels 540
// - 43 = 497. A single line shrinks to its own width, 100 + 43 = 143, but not below 61: the
// 15-pixel text would come to 58. With a MaxWidth of 0 the measuring width is 0 - 43 = -43, and
// the window takes the minimum of 61.
INSTANTIATE_TEST_SUITE_P(
    Screen640x480, BalloonSizeThroughTheWindowTest,
    ::testing::Values(SizeCase{"OneLineAddsTheMargin", -4, {300, 240}, std::string(HundredPixels), 117, 143},
                      SizeCase{"ShortTextTakesTheMinimumWidth", -4, {300, 240}, std::string(FifteenPixels), 117, 61},
                      // Wrapped lines keep the width they were measured in.
                      SizeCase{"LongTextWrapsInTheLimit", -4, {300, 240}, Repeated(HundredPixels, 3), 117, 160},
                      SizeCase{"NoLimitMeasuresInANegativeWidth", 0, {300, 240}, std::string(HundredPixels), -43, 61},
                      // The wider span beside the pointer at x = 100 is 540 pixels.
                      SizeCase{"ThePointerLimitsALargeLimit", 600, {100, 240}, Repeated(HundredPixels, 6), 497, 540}),
    [](const ::testing::TestParamInfo<SizeCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(BalloonActivationTest, OnlyTheFirst255CharactersAreMeasured)
{
    // 14 copies of 22 characters make 308, well past the 255 that count.
    const std::string text = Repeated(HundredPixels, 14);
    const RECT whole = Measured(text, 117);
    const RECT cut = Measured(std::string_view(text).substr(0, 255), 117);
    // Without a difference in height between the whole and the cut text, the check below could not
    // tell which one was measured.
    ASSERT_GT(whole.bottom, cut.bottom);
    ShowBalloonAt({300, 240}, text);
    EXPECT_EQ(Balloon().Height(), cut.bottom + 48);
    EXPECT_EQ(Balloon().Caption(), text) << "the caption keeps all of the text";
}

// The text is 28 x 9 = 252 characters, just under the 255 that are measured, so every word counts.
// Two words of 64 pixels do not fit in 117, which gives a line to each. The window is higher than
// the 240 pixels above the pointer and flips below, where it does not fit either, and there is no
// second flip back.
TEST_F(BalloonActivationTest, AWindowTallerThanBothSpacesFlipsOnceAndStaysPartlyOffTheScreen)
{
    // One 64-pixel word a line.
    const std::string text = Repeated("mmmmmmmm", 28);
    ShowBalloonAt({300, 240}, text);
    const int height = Balloon().Height();
    ASSERT_GT(height, 240);
    EXPECT_EQ(Balloon().ShownPosition(), bpBelowRight);
    EXPECT_EQ(ShownRect(), (RECT{301, 241, 301 + 160, 241 + height}));
}

TEST_F(BalloonActivationTest, ANewTextResizesTheShowingWindowWhereItIs)
{
    ShowBalloonAt({300, 240}, HundredPixels);
    // The pointer is moved away so that a resize that read it again would show up as a moved
    // window.
    win::SetCursorPos(10, 10);
    Balloon().SetCaption(FifteenPixels);
    // The corner at the pointer of the activation, (300, 240), stays fixed. The new window is 61 x
    // 61, so its top is again 240 - 61 = 179 and its right edge 300 + 61 = 361.
    EXPECT_EQ(ShownRect(), (RECT{300, 179, 361, 240}));
    EXPECT_EQ(Balloon().ShownPosition(), bpAboveRight) << "the position is the activation's";
}

// The first balloon flips both ways in the corner. The second has room on every side, so it would
// open below left only if the flipped position had been kept.
TEST_F(BalloonActivationTest, EachActivationStartsAgainFromTheSetting)
{
    ShowBalloonAt({600, 30}, HundredPixels);
    EXPECT_EQ(Balloon().ShownPosition(), bpBelowLeft);
    Application->CancelHint();
    ShowBalloonAt({300, 240}, HundredPixels);
    EXPECT_EQ(Balloon().ShownPosition(), bpAboveRight);
    EXPECT_EQ(ShownRect(), (RECT{300, 179, 443, 240}));
}

// Goes through the toolkit's own path, with a pointer resting over a button that has a hint,
// instead of the session's direct call.
TEST_F(BalloonActivationTest, TheToolkitsHintProcessingShowsTheBalloonBesideThePointer)
{
    TestForm& form =
        MakeForm({"TTestForm",
                  "Dialog",
                  {{"ClientWidth", 300}, {"ClientHeight", 200}, {"ShowHint", true}},
                  {{"TButton",
                    "Button",
                    {{"Left", 100}, {"Top", 100}, {"Width", 80}, {"Height", 24}, {"Hint", HundredPixels}}}}});
    form.Show();
    Drain();
    // Screen coordinates of a point inside the button, since the expected window is placed from
    // the pointer.
    const POINT inside = Find<TControl>(form, "Button").ClientToScreen({10, 10});
    Display().Move(inside.x, inside.y);
    Display().Wait(800);
    std::optional<RECT> shown;
    // The rectangle is read as one of the display's steps, while the balloon is up. The step
    // writes to the local variable by reference, so it has to run before the test returns.
    Display().Then([&](WindowSystem&) { shown = ShownRect(); });
    RunSteps();
    Screenshot("balloon-over-a-button");
    EXPECT_EQ(shown, (RECT{inside.x, inside.y - 61, inside.x + 143, inside.y}));
    EXPECT_EQ(Balloon().Caption(), HundredPixels);
}

} // namespace
} // namespace velmora::test
