// The exact pixels of shapes, lines and pattern fills on tiny bitmaps: outlines on the
// outermost pixels, fills inside, the null pen's smaller figure, the polygon's top-left
// rule, round-rect edges, and shapes given bad or far-out coordinates.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "tests/platform/gdi/Canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>

namespace velmora::test {
namespace {

using namespace win;

// Draws through the GDI calls on small canvases and compares what comes out pixel by pixel: as a
// picture with one character a pixel, as single rows and columns, or against a bitmap saved
// beforehand. Table cases go through ShapePixelsTest, which takes pen and brush from the case,
// runs its draw function and compares the whole picture. The round-rect tests read edges through
// Row and Column and hold opposite sides against each other. The checkerboard test instead works
// out each expected pixel from its coordinates and the colour it had before the fill.
enum class PenKind { Black, Null };
enum class BrushKind { Red, Hollow };

// One drawing and the picture it must leave. The draw member is a plain function pointer, so the
// lambdas in the table cannot capture anything. The name becomes part of the gtest name and has to
// be unique, of letters and digits.
struct ShapeCase {
    const char* name;
    int width;
    int height;
    PenKind pen;
    BrushKind brush;
    void (*draw)(HDC dc);
    std::string picture;
};

class ShapePixelsTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapePixelsTest, CoverExactlyThesePixels)
{
    const ShapeCase& shape = GetParam();
    Canvas canvas(shape.width, shape.height);
    {
        // Tools sits in a block of its own, so its destructor has run by the time the picture is
        // read.
        Tools tools(canvas.Dc(), shape.pen == PenKind::Black ? CreatePen(PS_SOLID, 1, Black) : GetStockPen(NULL_PEN),
                    shape.brush == BrushKind::Red ? CreateSolidBrush(Red) : GetStockBrush(NULL_BRUSH));
        shape.draw(canvas.Dc());
    }
    EXPECT_EQ(canvas.Picture(Legend), shape.picture);
}

// Boxes leave out their right and bottom coordinates: Rectangle(1, 1, 6, 5) covers columns 1 to 5
// and rows 1 to 4, with the black outline on the outermost of these. With the null pen the fill
// does not grow into the outline's place on all sides; it takes columns 1 to 4 and rows 1 to 3.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapePixelsTest,
    ::testing::Values(
        ShapeCase{"RectangleOutlinedAndFilled", 8, 6, PenKind::Black, BrushKind::Red,
                  [](HDC dc) { Rectangle(dc, 1, 1, 6, 5); },
                  Rows({"........", ".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........"})},
        ShapeCase{"RectangleWithNullPenIsOneSmaller", 8, 6, PenKind::Null, BrushKind::Red,
                  [](HDC dc) { Rectangle(dc, 1, 1, 6, 5); },
                  Rows({"........", ".oooo...", ".oooo...", ".oooo...", "........", "........"})},
        ShapeCase{"RectangleWithHollowBrushIsOutlineOnly", 8, 6, PenKind::Black, BrushKind::Hollow,
                  [](HDC dc) { Rectangle(dc, 1, 1, 6, 5); },
                  Rows({"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"})},
        ShapeCase{"TwoByTwoRectangleIsAllOutline", 4, 4, PenKind::Black, BrushKind::Red,
                  [](HDC dc) { Rectangle(dc, 1, 1, 3, 3); }, Rows({"....", ".##.", ".##.", "...."})},
        ShapeCase{"NullPenTwoRowStripFillsOneRow", 8, 4, PenKind::Null, BrushKind::Red,
                  [](HDC dc) { Rectangle(dc, 1, 1, 7, 3); }, Rows({"........", ".ooooo..", "........", "........"})},
        ShapeCase{"ReversedRectangleDrawsNothing", 6, 4, PenKind::Black, BrushKind::Red,
                  [](HDC dc) {
                      // Left beyond right, then top beyond bottom, then both at once for the other
                      // two shapes. The coordinates are not swapped into order: the canvas has to
                      // stay blank.
                      Rectangle(dc, 5, 1, 1, 3);
                      Rectangle(dc, 1, 3, 5, 1);
                      RoundRect(dc, 5, 3, 1, 1, 2, 2);
                      Ellipse(dc, 5, 3, 1, 1);
                  },
                  Rows({"......", "......", "......", "......"})},
        ShapeCase{"TriangleFillFollowsTopLeftRule", 9, 9, PenKind::Null, BrushKind::Red,
                  [](HDC dc) {
                      // The slanted edge is x = 8 - y. A pixel exactly on the left or top edge is
                      // filled, one on the right edge is not: row 1 fills columns 1 to 6, row 6
                      // only column 1, and row 7, where both edges meet, nothing.
                      const POINT points[] = {{1, 1}, {7, 1}, {1, 7}};
                      Polygon(dc, points, 3);
                  },
                  Rows({".........", ".oooooo..", ".ooooo...", ".oooo....", ".ooo.....", ".oo......", ".o.......",
                        ".........", "........."})},
        ShapeCase{"TriangleWithFractionalEdge", 7, 4, PenKind::Null, BrushKind::Red,
                  [](HDC dc) {
                      // The slanted edge is x = 5 - 5y/3, which gives 5, 3.33 and 1.67 for rows 0
                      // to 2. Columns left of that are filled, so the rows hold 5, 4 and 2 pixels.
                      const POINT points[] = {{0, 0}, {5, 0}, {0, 3}};
                      Polygon(dc, points, 3);
                  },
                  Rows({"ooooo..", "oooo...", "oo.....", "......."})},
        ShapeCase{"TriangleOutlineLiesOnItsEdges", 9, 9, PenKind::Black, BrushKind::Red,
                  [](HDC dc) {
                      // The same points as the null pen's triangle, but the pen also covers the
                      // slanted edge itself: column 7 in row 1, column 6 in row 2. Polygon draws
                      // the closing edge from the last point back to the first.
                      const POINT points[] = {{1, 1}, {7, 1}, {1, 7}};
                      Polygon(dc, points, 3);
                  },
                  Rows({".........", ".#######.", ".#oooo#..", ".#ooo#...", ".#oo#....", ".#o#.....", ".##......",
                        ".#.......", "........."})},
        ShapeCase{"AlternateFillLeavesTheOverlapOfASelfCrossingPolygonEmpty", 8, 5, PenKind::Null, BrushKind::Red,
                  [](HDC dc) {
                      // Two overlapping squares as one polygon: the shared part is covered twice.
                      const POINT points[] = {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 1}, {6, 1}, {6, 3}, {0, 3}};
                      // Row 1 crosses edges at x = 0, 2, 4 and 6. Filling between the first and
                      // second and between the third and fourth gives columns 0, 1, 4 and 5 and
                      // leaves 2 and 3 empty.
                      Polygon(dc, points, 8);
                  },
                  Rows({"oooo....", "oo..oo..", "oo..oo..", "..oo....", "........"})},
        ShapeCase{"LinesLeaveOutTheirLastPoint", 7, 6, PenKind::Black, BrushKind::Hollow,
                  [](HDC dc) {
                      MoveTo(dc, 1, 0);
                      LineTo(dc, 6, 0);
                      // The diagonal sets (0, 1), (1, 2), (2, 3) and (3, 4), and leaves out (4,
                      // 5).
                      MoveTo(dc, 0, 1);
                      LineTo(dc, 4, 5);
                      // Drawn upwards, the point left out is the upper one: rows 5, 4 and 3 are
                      // set, row 2 is not.
                      MoveTo(dc, 6, 5);
                      LineTo(dc, 6, 2);
                      // A line whose start is also its last point sets no pixel at all.
                      MoveTo(dc, 3, 3);
                      LineTo(dc, 3, 3);
                  },
                  Rows({".#####.", "#......", ".#.....", "..#...#", "...#..#", "......#"})},
        ShapeCase{"LineFromFarOutsideCrossesTheBitmap", 6, 3, PenKind::Black, BrushKind::Hollow,
                  [](HDC dc) {
                      // Both ends lie far outside, so the line may neither be dropped for that nor
                      // walked with coordinates cut to 16 bits; all six columns of row 1 have to
                      // be set.
                      MoveTo(dc, -10000000, 1);
                      LineTo(dc, 10000000, 1);
                  },
                  Rows({"......", "######", "......"})},
        ShapeCase{"HugeRectangleShowsOnlyItsFill", 4, 3, PenKind::Black, BrushKind::Red,
                  [](HDC dc) { Rectangle(dc, -100000000, -100000000, 100000000, 100000000); },
                  Rows({"oooo", "oooo", "oooo"})},
        ShapeCase{"RoundRectWithoutCornerEllipseIsARectangle", 8, 6, PenKind::Black, BrushKind::Red,
                  [](HDC dc) { RoundRect(dc, 1, 1, 6, 5, 0, 0); },
                  Rows({"........", ".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........"})}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.name); });

// Pixels of the colour in one row or one column, as a string of '#' and '.'.
std::string Row(const Canvas& canvas, int y, COLORREF color)
{
    // The index in the string is the pixel's x, so find and substr in the tests give columns
    // directly. Pixels of other colours all become '.'.
    std::string row;
    for (int x = 0; x < canvas.Pixels().Width(); ++x)
        row += ColorFromPixel(canvas.Pixels().At(x, y)) == color ? '#' : '.';
    return row;
}

std::string Column(const Canvas& canvas, int x, COLORREF color)
{
    std::string column;
    for (int y = 0; y < canvas.Pixels().Height(); ++y)
        column += ColorFromPixel(canvas.Pixels().At(x, y)) == color ? '#' : '.';
    return column;
}

TEST(RoundRectTest, StraightEdgesRunBetweenCornersOfTheEllipseSize)
{
    // One pixel larger than the box on each side: the box covers columns 1 to 40 and rows 1 to 30,
    // and the margin shows anything drawn outside it.
    Canvas canvas(42, 32);
    Tools tools(canvas.Dc(), CreatePen(PS_SOLID, 1, Black), CreateSolidBrush(Red));
    ASSERT_TRUE(RoundRect(canvas.Dc(), 1, 1, 41, 31, 20, 20));
    // The box is 40 x 30: each corner takes 10 rows and 10 columns.
    const std::string top = Row(canvas, 1, Black);
    // A corner ellipse of 20 x 20 has a radius of 10, so the top edge is straight for 40 - 2 * 10
    // = 20 columns from column 11, and the left edge for 30 - 2 * 10 = 10 rows from row 11.
    const std::string left = Column(canvas, 1, Black);
    EXPECT_EQ(top.substr(11, 20), std::string(20, '#'));
    EXPECT_EQ(Row(canvas, 30, Black), top);
    EXPECT_EQ(left.substr(11, 10), std::string(10, '#'));
    EXPECT_EQ(Column(canvas, 40, Black), left);
    // The corners are cut: the box's corner pixels stay, the edges start within the
    // ellipse's radius.
    EXPECT_EQ(top.find('#'), top.size() - 1 - top.rfind('#'));
    // Columns 1 and 2 of the top row must be free of outline, which a square corner would fail.
    EXPECT_GT(top.find('#'), 2u);
    EXPECT_LE(top.find('#'), 11u);
    EXPECT_GT(left.find('#'), 2u);
    EXPECT_LE(left.find('#'), 11u);
    // Nothing outside the box, the inside filled.
    EXPECT_EQ(Row(canvas, 0, White), std::string(42, '#'));
    EXPECT_EQ(Row(canvas, 31, White), std::string(42, '#'));
    EXPECT_EQ(Column(canvas, 0, White), std::string(32, '#'));
    EXPECT_EQ(Column(canvas, 41, White), std::string(32, '#'));
    // Here '#' stands for red. The box's columns 1 and 40 hold the outline, which leaves 38
    // columns of fill.
    EXPECT_EQ(Row(canvas, 15, Red), ".." + std::string(38, '#') + "..");
}

TEST(RoundRectTest, IsMirrorSymmetricAndMatchesEllipseWhenTheCornersFillTheBox)
{
    Canvas round(23, 17);
    Canvas ellipse(23, 17);
    {
        Tools roundTools(round.Dc(), CreatePen(PS_SOLID, 1, Black), CreateSolidBrush(Red));
        // The box is 21 x 15 and so is the corner ellipse, so the four corners meet and no
        // straight edge is left between them.
        RoundRect(round.Dc(), 1, 1, 22, 16, 21, 15);
        Tools ellipseTools(ellipse.Dc(), CreatePen(PS_SOLID, 1, Black), CreateSolidBrush(Red));
        Ellipse(ellipse.Dc(), 1, 1, 22, 16);
    }
    // Since both pictures are equal, the checks on the ellipse below hold for the round rect too.
    EXPECT_EQ(round.Picture(Legend), ellipse.Picture(Legend));
    // The box is centred on the canvas, with row 8 and column 11 in the middle, so whole rows can
    // be compared: row y with row 16 - y, and each row with itself reversed.
    for (int y = 0; y < 17; ++y) {
        const std::string row = Row(ellipse, y, Black);
        EXPECT_EQ(row, std::string(row.rbegin(), row.rend())) << "row " << y;
        EXPECT_EQ(row, Row(ellipse, 16 - y, Black)) << "row " << y;
    }
    // The ellipse touches all four sides of its box.
    EXPECT_NE(Row(ellipse, 1, Black).find('#'), std::string::npos);
    EXPECT_NE(Row(ellipse, 15, Black).find('#'), std::string::npos);
    EXPECT_NE(Column(ellipse, 1, Black).find('#'), std::string::npos);
    EXPECT_NE(Column(ellipse, 21, Black).find('#'), std::string::npos);
}

TEST(RoundRectTest, WithNullPenCoversTheBoxLessItsLastColumnAndRow)
{
    Canvas canvas(44, 24);
    Tools tools(canvas.Dc(), GetStockPen(NULL_PEN), CreateSolidBrush(Red));
    // The box covers columns 2 to 41 and rows 2 to 21. Without a pen the figure ends at column 40
    // and row 20, 39 x 19 pixels, as the two middle lines checked below show.
    RoundRect(canvas.Dc(), 2, 2, 42, 22, 20, 20);
    EXPECT_EQ(Column(canvas, 41, White), std::string(24, '#'));
    EXPECT_EQ(Row(canvas, 21, White), std::string(44, '#'));
    EXPECT_EQ(Row(canvas, 12, Red), ".." + std::string(39, '#') + "...");
    EXPECT_EQ(Column(canvas, 22, Red), ".." + std::string(19, '#') + "...");
}

TEST(ShapeTest, BadArgumentsFailOrDrawNothingAndNeverCrash)
{
    Canvas canvas(5, 5);
    Tools tools(canvas.Dc(), CreatePen(PS_SOLID, 1, Black), CreateSolidBrush(Red));
    // Taken while the canvas is still blank; it serves at the end as the expected picture of a
    // second canvas of the same size.
    const std::string before = canvas.Picture(Legend);
    // INT_MAX - INT_MIN does not fit in an int, so widths and edge lengths worked out in int would
    // overflow on these points. Only the return values are checked for the extreme shapes, not
    // their pixels.
    const POINT extreme[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    EXPECT_TRUE(Polygon(canvas.Dc(), extreme, 4));
    EXPECT_TRUE(Ellipse(canvas.Dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    // Corner sizes may be negative too, and INT_MIN has no positive counterpart in an int, so
    // simply negating it would overflow.
    EXPECT_TRUE(RoundRect(canvas.Dc(), INT_MIN, 0, INT_MAX, 3, -5, INT_MIN));
    MoveTo(canvas.Dc(), INT_MIN, INT_MIN);
    EXPECT_TRUE(LineTo(canvas.Dc(), INT_MAX, INT_MAX));
    EXPECT_FALSE(Polygon(canvas.Dc(), nullptr, 3));
    // The array is valid; the call has to fail because one point makes no polygon.
    EXPECT_FALSE(Polygon(canvas.Dc(), extreme, 1));
    EXPECT_FALSE(Rectangle(HDC{}, 0, 0, 3, 3));
    // A number that is not zero but names no DC has to fail just like the null handle above.
    EXPECT_FALSE(Rectangle(static_cast<HDC>(0xFFFF), 0, 0, 3, 3));
    // Shapes far outside are clipped away.
    Canvas clean(5, 5);
    Tools cleanTools(clean.Dc(), CreatePen(PS_SOLID, 1, Black), CreateSolidBrush(Red));
    Rectangle(clean.Dc(), 1000, 1000, 2000, 2000);
    Ellipse(clean.Dc(), -3000, -3000, -1000, -1000);
    EXPECT_EQ(clean.Picture(Legend), before);
}

// The fill is in bitmap coordinates, without its right column and bottom row, and may reach beyond
// the bitmap.
struct PatternFillCase {
    int width;
    int height;
    RECT fill;
};

class CheckerboardFillTest : public ::testing::TestWithParam<PatternFillCase> {};

// Darkening with the balloon's shadow pattern: every pixel with x + y even (in the
// bitmap) becomes black, every odd one keeps its colour, wherever the fill lies.
TEST_P(CheckerboardFillTest, BlackensEvenPixelsAndKeepsOddOnes)
{
    const PatternFillCase& fill = GetParam();
    Canvas pattern(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(pattern.Dc(), x, y, (x + y) % 2 == 0 ? Black : White);
    Canvas canvas(fill.width, fill.height);
    // The seed is printed so that a failing run can be repeated with the same colours.
    const unsigned seed = std::random_device{}();
    std::printf("checkerboard seed %u\n", seed);
    std::mt19937 random(seed);
    // The mask keeps the top byte zero, so a pixel holds nothing but its colour and black is
    // exactly 0.
    for (Pixel& pixel : canvas.Pixels().Pixels())
        pixel = random() & 0x00FFFFFF;
    // A Bitmap of its own rather than a reference, because the expected colours must come from
    // before the fill.
    const Bitmap before = canvas.Pixels();
    HBRUSH brush = CreatePatternBrush(pattern.Handle());
    HBRUSH old = SelectObject(canvas.Dc(), brush);
    const RECT& r = fill.fill;
    // The raster operation has to act as an AND of pattern and bitmap: black (0) gives 0, white
    // (0x00FFFFFF) gives back the old colour. PatBlt takes a width and a height, hence the
    // subtractions.
    ASSERT_TRUE(PatBlt(canvas.Dc(), r.left, r.top, r.right - r.left, r.bottom - r.top, 0x00A000C9));
    // The old brush goes back first, as GDI objects should not be deleted while selected into a
    // DC.
    SelectObject(canvas.Dc(), old);
    DeleteObject(brush);
    for (int y = 0; y < fill.height; ++y) {
        for (int x = 0; x < fill.width; ++x) {
            const bool covered = PtInRect(&r, POINT{x, y});
            const Pixel want = covered && (x + y) % 2 == 0 ? 0 : before.At(x, y);
            ASSERT_EQ(canvas.Pixels().At(x, y), want) << "at (" << x << ", " << y << ")";
        }
    }
}

// The sizes cover a single pixel, exactly one 8 x 8 tile, less than a tile and many tiles. The
// fill from (-4, -3) is the one whose corner has an odd sum: tiles counted from that corner
// instead of the bitmap's would swap black and white.
INSTANTIATE_TEST_SUITE_P(SizesAndPlaces, CheckerboardFillTest,
                         ::testing::Values(PatternFillCase{1, 1, {0, 0, 1, 1}}, PatternFillCase{8, 8, {0, 0, 8, 8}},
                                           PatternFillCase{7, 5, {0, 0, 7, 5}}, PatternFillCase{13, 9, {3, 5, 11, 9}},
                                           PatternFillCase{200, 80, {0, 0, 200, 80}},
                                           PatternFillCase{21, 17, {-4, -3, 9, 30}},
                                           PatternFillCase{16, 16, {9, 1, 10, 15}}));

TEST(PatternBrushTest, ShapesTileThePatternFromTheBitmapsTopLeft)
{
    Canvas pattern(2, 2);
    SetPixel(pattern.Dc(), 0, 0, Red);
    SetPixel(pattern.Dc(), 1, 1, Red);
    Canvas canvas(6, 5);
    Tools tools(canvas.Dc(), GetStockPen(NULL_PEN), CreatePatternBrush(pattern.Handle()));
    // Fills columns 1 to 4 and rows 1 to 3. Pixel (x, y) takes pattern pixel (x % 2, y % 2), so
    // (1, 1) and (3, 1) are red through (1, 1), and (2, 2) and (4, 2) through (0, 0).
    Rectangle(canvas.Dc(), 1, 1, 6, 5);
    EXPECT_EQ(canvas.Picture(Legend), Rows({"......", ".o.o..", "..o.o.", ".o.o..", "......"}));
}

} // namespace
} // namespace velmora::test
