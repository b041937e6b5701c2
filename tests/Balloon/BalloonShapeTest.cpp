// One silhouette drawn on its own: the DC's pen and brush given back, the offset, the
// corners of the two shapes, and the join strip over the border line.
#include "Balloon/BalloonShape.h"
#include "Balloon/BalloonGeometry.h"
#include "tests/Balloon/PixelCanvas.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using win::COLORREF;

// Draws single silhouettes on a small canvas and reads back the pixels or compares whole pictures.
// The canvas starts out all paper, and fill and outline have colours of their own, so a pixel's
// colour tells whether it was left alone, filled or drawn as border. Tests that need a reference
// picture draw it on a second canvas, cleared the same way.
constexpr COLORREF Paper = win::RGB(255, 255, 255);
constexpr COLORREF Ink = win::RGB(0, 0, 255);
constexpr COLORREF Outline = win::RGB(255, 0, 0);

class BalloonShapeTest : public ::testing::Test {
protected:
    BalloonShapeTest() { Clear(canvas_); }

    static void Clear(PixelCanvas& canvas)
    {
        canvas.Load(std::vector<COLORREF>(static_cast<std::size_t>(canvas.Width()) * canvas.Height(), Paper));
    }
    void Draw(PixelCanvas& canvas, const BalloonGeometry& geometry, int offset, TBalloonShape shape = bsRoundRect)
    {
        DrawBalloonShape(canvas.Dc(), geometry.BodyRect, geometry.JoinRect, geometry.TailPoints, offset, Ink, Outline,
                         shape);
    }

    // The geometry is worked out for the same 120 by 70 pixels as the canvas.
    BalloonGeometry geometry_ = CalcBalloonGeometry(120, 70, bpAboveRight, 8);
    PixelCanvas canvas_{120, 70};
};

TEST_F(BalloonShapeTest, GivesTheDcItsPenAndBrushBack)
{
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, win::RGB(1, 2, 3));
    const win::HBRUSH brush = win::CreateSolidBrush(win::RGB(4, 5, 6));
    const win::HPEN originalPen = win::SelectObject(canvas_.Dc(), pen);
    const win::HBRUSH originalBrush = win::SelectObject(canvas_.Dc(), brush);
    Draw(canvas_, geometry_, 0);
    // SelectObject returns the object it replaces, so each check reads what the drawing left
    // selected and also puts the original back. The test's pen and brush must be out of the DC
    // before they are deleted.
    EXPECT_EQ(win::SelectObject(canvas_.Dc(), originalPen), pen);
    EXPECT_EQ(win::SelectObject(canvas_.Dc(), originalBrush), brush);
    win::DeleteObject(pen);
    win::DeleteObject(brush);
}

TEST_F(BalloonShapeTest, OffsetMovesEveryPartAndLeavesTheCallersGeometry)
{
    const BalloonGeometry before = geometry_;
    Draw(canvas_, geometry_, 6);
    EXPECT_EQ(geometry_, before);

    BalloonGeometry moved = geometry_;
    win::OffsetRect(&moved.BodyRect, 6, 6);
    win::OffsetRect(&moved.JoinRect, 6, 6);
    // The expected picture moves the tail point by point and is drawn at offset 0, so a part that
    // ignored the offset would make the pictures differ.
    for (win::POINT& point : moved.TailPoints) {
        point.x += 6;
        point.y += 6;
    }
    PixelCanvas expected(120, 70);
    Clear(expected);
    Draw(expected, moved, 0);
    EXPECT_TRUE(canvas_.Snapshot() == expected.Snapshot());
}

TEST_F(BalloonShapeTest, OffsetBelowOneLeavesThePartsInPlace)
{
    PixelCanvas expected(120, 70);
    Clear(expected);
    Draw(expected, geometry_, 0);
    // A negative offset counts as none: -5 must give the picture of 0, not one shifted up and
    // left.
    Draw(canvas_, geometry_, -5);
    EXPECT_TRUE(canvas_.Snapshot() == expected.Snapshot());
}

TEST_F(BalloonShapeTest, OnlyTheRoundShapeRoundsTheCorners)
{
    const win::RECT& body = geometry_.BodyRect;
    // The value 9 names no shape and is expected to draw square corners like bsRectangle.
    for (const TBalloonShape shape : {bsRoundRect, bsRectangle, static_cast<TBalloonShape>(9)}) {
        // Without clearing, corner pixels from the previous shape could satisfy the checks for the
        // next.
        Clear(canvas_);
        Draw(canvas_, geometry_, 0, shape);
        EXPECT_EQ(canvas_.At(body.left, body.top), shape == bsRoundRect ? Paper : Outline) << int{shape};
        // A RECT's right edge is exclusive, so the last column of the body is right - 1.
        EXPECT_EQ(canvas_.At(body.right - 1, body.top), shape == bsRoundRect ? Paper : Outline) << int{shape};
        // Ten pixels in lies past the rounding, so the top border is there for each shape.
        EXPECT_EQ(canvas_.At(body.left + 10, body.top), Outline) << int{shape};
    }
}

// Drawn without outline, the strip fills one row: the border row between the base corners.
TEST_F(BalloonShapeTest, JoinStripReplacesTheBorderBetweenTheTailsBaseCorners)
{
    Draw(canvas_, geometry_, 0);
    const win::RECT& join = geometry_.JoinRect;
    // A rectangle filled without outline also leaves out the last column before its right edge: a
    // strip from 20 to 30 would fill columns 20 to 28.
    for (int x = join.left; x < join.right - 1; ++x)
        EXPECT_EQ(canvas_.At(x, join.top), Ink) << x;
    EXPECT_EQ(canvas_.At(join.left, join.top + 1), Ink) << "tail interior below the strip";
    // Five pixels past this tail point the strip has ended, so the body's border must still be
    // there.
    EXPECT_EQ(canvas_.At(geometry_.TailPoints[2].x + 5, join.top), Outline) << "border beside the tail";
}

} // namespace
} // namespace velmora::test
