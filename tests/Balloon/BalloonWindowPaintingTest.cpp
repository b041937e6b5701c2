// The balloon window's painting on the screen: over a known picture, each pixel of the
// window is the balloon, its dithered shadow or exactly the screen that lay beneath, for
// each side the balloon opens on; the picture beneath comes back when it hides.
#include "tests/Balloon/BalloonSession.h"
#include "tests/Balloon/PixelCanvas.h"
#include "tests/Balloon/SilhouetteBoxes.h"

#include "Balloon/BalloonHint.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <sstream>
#include <string>

namespace velmora::test {
namespace {

using win::COLORREF;
using win::POINT;
using win::RECT;

constexpr COLORREF Fill = win::RGB(255, 255, 128);
constexpr COLORREF FrameColor = win::RGB(128, 0, 64);
constexpr COLORREF TextInk = win::RGB(0, 96, 0);
constexpr COLORREF Black = win::RGB(0, 0, 0);
constexpr int PanelWidth = 600;
constexpr int PanelHeight = 400;

// A child window that shows a picture of random pixels.
class TPicturePanel : public TWinControl {
public:
    explicit TPicturePanel(TComponent* owner) : TWinControl(owner) {}
    static const ComponentClass& StaticClass()
    {
        static const ComponentClass panelClass{"TPicturePanel",
                                               [](TComponent* owner) { return new TPicturePanel(owner); }};
        return panelClass;
    }
    const ComponentClass& Class() const override { return StaticClass(); }

    PixelCanvas picture{PanelWidth, PanelHeight};

protected:
    void Paint(TCanvas& canvas) override
    {
        win::BitBlt(canvas.Handle(), 0, 0, PanelWidth, PanelHeight, picture.Dc(), 0, 0, win::SRCCOPY);
    }
};

// The system colours of the frame and the text, set apart from every other colour.
class DistinctColors {
public:
    DistinctColors()
    {
        for (std::size_t i = 0; i < Indices.size(); ++i)
            saved_[i] = win::GetSysColor(Indices[i]);
        win::SetSysColors(2, Indices.data(), std::array<COLORREF, 2>{FrameColor, TextInk}.data());
    }
    ~DistinctColors() { win::SetSysColors(2, Indices.data(), saved_.data()); }
    DistinctColors(const DistinctColors&) = delete;
    DistinctColors& operator=(const DistinctColors&) = delete;

private:
    static constexpr std::array<int, 2> Indices{win::COLOR_WINDOWFRAME, win::COLOR_WINDOWTEXT};
    std::array<COLORREF, 2> saved_{};
};

// The pointer in the picture's coordinates; every case keeps the window over the picture.
struct PaintCase {
    const char* name;
    POINT pointer;
    TBalloonPosition position;
    TBalloonShape shape;
    int shadowDepth;
};

class BalloonWindowPaintingTest : public BalloonSession, public ::testing::WithParamInterface<PaintCase> {
protected:
    BalloonWindowPaintingTest()
    {
        RegisterComponentClass(TPicturePanel::StaticClass());
        TestForm& form = MakeForm(
            {"TTestForm",
             "Backdrop",
             {{"Left", 0}, {"Top", 0}, {"ClientWidth", PanelWidth}, {"ClientHeight", PanelHeight}},
             {{"TPicturePanel", "Panel", {{"Left", 0}, {"Top", 0}, {"Width", PanelWidth}, {"Height", PanelHeight}}}}});
        seed_ = FreshSeed();
        TPicturePanel& panel = Find<TPicturePanel>(form, "Panel");
        panel_ = &panel;
        panel.picture.Load(RandomPixels(PanelWidth, PanelHeight, seed_, {Fill, FrameColor, TextInk, Black}));
        form.Show();
        Drain();
        TBalloonHint(nullptr).SetMaxWidth(-4);
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cout << "The picture came from the seed " << seed_ << " (" << SeedVariable << "=" << seed_
                      << " repeats it).\n";
    }

    static COLORREF At(const Bitmap& screen, int x, int y) { return ColorFromPixel(screen.At(x, y)); }
    // In one of the balloon's colours, and inside the boxes of its body, tail or join
    // strip: an erased or overpainted window outside them does not pass for balloon.
    bool InBalloon(const Bitmap& screen, const RECT& window, int x, int y)
    {
        if (!win::PtInRect(&window, POINT{x, y}))
            return false;
        if (!InSilhouetteBoxes(CalcBalloonGeometry(Balloon()), POINT{x - window.left, y - window.top}))
            return false;
        const COLORREF color = At(screen, x, y);
        return color == Fill || color == FrameColor || color == TextInk;
    }

    void ShowOverThePicture(const PaintCase& paint, std::string_view text)
    {
        BalloonSettings.Position = paint.position;
        BalloonSettings.Shape = paint.shape;
        BalloonSettings.ShadowDepth = static_cast<TShadowDepth>(paint.shadowDepth);
        ShowBalloonAt(panel_->ClientToScreen(paint.pointer), text);
        Drain();
    }

    DistinctColors colors_;
    TPicturePanel* panel_ = nullptr;
    unsigned seed_ = 0;
};

TEST_P(BalloonWindowPaintingTest, EveryPixelIsTheBalloonItsShadowOrTheScreenBeneath)
{
    const PaintCase& paint = GetParam();
    const Bitmap beneath = System().Screen();
    ShowOverThePicture(paint, "Beeps at all warnings, & more");
    Screenshot(std::string("balloon-") + paint.name);
    ASSERT_EQ(Balloon().ShownPosition(), paint.position);
    const std::optional<RECT> shown = ShownRect();
    ASSERT_TRUE(shown.has_value());
    const RECT window = *shown;
    const Bitmap& screen = System().Screen();
    const int depth = paint.shadowDepth;
    int bad = 0;
    int balloon = 0;
    int shadowBlack = 0;
    std::ostringstream examples;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            if (InBalloon(screen, window, x, y)) {
                ++balloon;
                continue;
            }
            COLORREF expected = At(beneath, x, y);
            // The pattern's origin is the window's top-left corner.
            if (depth > 0 && win::PtInRect(&window, POINT{x, y}) && InBalloon(screen, window, x - depth, y - depth) &&
                (x - window.left + y - window.top) % 2 == 0) {
                expected = Black;
                ++shadowBlack;
            }
            if (At(screen, x, y) != expected && ++bad <= 5)
                examples << " (" << x << ", " << y << ") " << std::hex << At(screen, x, y) << " not " << expected
                         << std::dec;
        }
    }
    EXPECT_EQ(bad, 0) << "pixels neither balloon, shadow nor the screen beneath:" << examples.str();
    EXPECT_GT(balloon, 5000);
    if (depth > 0)
        EXPECT_GT(shadowBlack, 400);
    else
        EXPECT_EQ(shadowBlack, 0);
}

TEST_P(BalloonWindowPaintingTest, HidingPutsTheScreenBeneathBack)
{
    const Bitmap beneath = System().Screen();
    ShowOverThePicture(GetParam(), "Beeps at all warnings");
    ASSERT_FALSE(System().Screen() == beneath);
    Application->CancelHint();
    Drain();
    EXPECT_TRUE(System().Screen() == beneath);
}

INSTANTIATE_TEST_SUITE_P(
    OverAPicture, BalloonWindowPaintingTest,
    ::testing::Values(PaintCase{"AboveRightRound", {200, 200}, bpAboveRight, bsRoundRect, 8},
                      PaintCase{"AboveLeftRound", {590, 200}, bpAboveLeft, bsRoundRect, 8},
                      PaintCase{"BelowRightSquare", {200, 25}, bpBelowRight, bsRectangle, 8},
                      PaintCase{"BelowLeftRound", {400, 300}, bpBelowLeft, bsRoundRect, 8},
                      PaintCase{"BelowLeftSquareNoShadow", {590, 25}, bpBelowLeft, bsRectangle, 0},
                      PaintCase{"AboveRightRoundNoShadow", {200, 200}, bpAboveRight, bsRoundRect, 0}),
    [](const ::testing::TestParamInfo<PaintCase>& testCase) { return std::string(testCase.param.name); });

class BalloonWindowRepaintTest : public BalloonWindowPaintingTest {};

// The capture of a repaint is the balloon's own picture, and darkening sets pixels
// rather than blending them: the picture stays as it is.
TEST_F(BalloonWindowRepaintTest, PaintingAgainGivesTheSamePicture)
{
    ShowOverThePicture(PaintCase{"", {200, 200}, bpAboveRight, bsRoundRect, 8}, "Beeps at all warnings");
    const Bitmap first = System().Screen();
    win::InvalidateRect(Balloon().ExistingHandle(), nullptr, win::TRUE);
    win::UpdateWindow(Balloon().ExistingHandle());
    EXPECT_TRUE(System().Screen() == first);
}

} // namespace
} // namespace velmora::test
