// DCs on a shared screen bitmap as the window system uses them: a device origin, a system
// clip region of rectangles that every operation respects, the program's clip on top,
// and block copies within one bitmap that overlap (scrolling, moving windows).
#include "platform/gdi/Surface.h"
#include "platform/gdi/FontLibrary.h"
#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/Canvas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>

namespace velmora::test {
namespace {

using namespace win;

// A screen bitmap with a window DC on it.
class Screen {
public:
    Screen(int width, int height) : screen_(width, height), dc_(CreateSurfaceDC(screen_.Handle())) {}
    // Runs before the members are destroyed, so the DC goes while its bitmap still exists.
    ~Screen() { DeleteDC(dc_); }
    // A copy would delete the same DC a second time.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    HDC Dc() const { return dc_; }
    // Gives the Canvas; the pixels themselves are in its Pixels(). Inside this class the name
    // hides the Bitmap type.
    Canvas& Bitmap() { return screen_; }
    std::string Picture() const { return screen_.Picture(Legend); }

private:
    // Must stay declared before dc_: members are initialized in this order, and the DC is created
    // from this canvas's handle.
    Canvas screen_;
    HDC dc_;
};

// Fills whatever the clip lets through: the rectangle is far larger than the test bitmaps, so
// small shifts of the origin still leave them covered. The brush is passed to FillRect and not
// selected here, so it can be deleted at once.
void FillAll(HDC dc, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    const RECT all{-1000, -1000, 1000, 1000};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

TEST(SurfaceTest, TheDeviceOriginPlacesClientCoordinates)
{
    Screen screen(8, 5);
    ASSERT_TRUE(SetDeviceOrigin(screen.Dc(), POINT{4, 2}));
    HBRUSH red = CreateSolidBrush(Red);
    const RECT client{0, 0, 2, 2};
    FillRect(screen.Dc(), &client, red);
    DeleteObject(red);
    // Negative client coordinates are not cut off: (-1, -1) lands on bitmap pixel (3, 1), outside
    // the client's corner but still on the screen.
    EXPECT_EQ(SetPixel(screen.Dc(), -1, -1, Black), Black);
    EXPECT_EQ(GetPixel(screen.Dc(), 1, 1), Red);
    EXPECT_EQ(screen.Picture(), Rows({"........", "...#....", "....oo..", "....oo..", "........"}));
    EXPECT_EQ(GetDeviceOrigin(screen.Dc()), (POINT{4, 2}));
}

TEST(SurfaceTest, TheSystemClipAndTheProgramsClipBothLimitDrawing)
{
    Screen screen(10, 4);
    // Two rectangles with a gap, the second covering only rows 1 and 2, so one bounding box could
    // not stand in for the region.
    Region visible(RECT{0, 0, 3, 4});
    visible.Add(RECT{6, 1, 10, 3});
    ASSERT_TRUE(SetSystemClip(screen.Dc(), visible));
    FillAll(screen.Dc(), Red);
    EXPECT_EQ(screen.Picture(), Rows({"ooo.......", "ooo...oooo", "ooo...oooo", "ooo......."}));
    // The program clips in its own (client) coordinates, moved with the device origin.
    SetDeviceOrigin(screen.Dc(), POINT{1, 0});
    // With the origin at (1, 0) this leaves bitmap columns 1 to 8 of rows 0 and 1, and the
    // exclusion takes out column 7. Together with the system clip, row 1 turns black at columns 1,
    // 2, 6 and 8.
    IntersectClipRect(screen.Dc(), 0, 0, 8, 2);
    ExcludeClipRect(screen.Dc(), 6, 0, 7, 4);
    FillAll(screen.Dc(), Black);
    EXPECT_EQ(screen.Picture(), Rows({"o##.......", "o##...#o#o", "ooo...oooo", "ooo......."}));
    RECT box;
    EXPECT_EQ(GetClipBox(screen.Dc(), &box), COMPLEXREGION);
    // The box is in client coordinates: bitmap columns 1 to 8 become 0 to 7. The hole and the gap
    // do not change the box, only the kind of region returned.
    EXPECT_EQ(box, (RECT{0, 0, 8, 2}));
    ResetSystemClip(screen.Dc());
    // A null region removes the program's clip. What remains is the whole 10 x 4 bitmap, seen from
    // an origin one pixel to the right, so it starts at -1.
    SelectClipRgn(screen.Dc(), HRGN{});
    EXPECT_EQ(GetClipBox(screen.Dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{-1, 0, 9, 4}));
}

struct Operation {
    const char* name;
    std::function<void(HDC)> draw;
};

class ClippedOperationTest : public ::testing::TestWithParam<Operation> {};

// Whatever the operation, it changes pixels inside the visible part and none outside.
TEST_P(ClippedOperationTest, StaysInsideTheVisibleRegion)
{
    Screen screen(60, 30);
    Region visible(RECT{5, 5, 25, 25});
    visible.Add(RECT{35, 0, 55, 12});
    SetSystemClip(screen.Dc(), visible);
    // The origin moves what is drawn, not the system clip, which stays in bitmap coordinates; that
    // is why the loop below can ask visible about x and y as they are.
    SetDeviceOrigin(screen.Dc(), POINT{3, 2});
    HFONT font =
        CreateFont(HeightFromPoints(8), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HFONT oldFont = SelectObject(screen.Dc(), font);
    Tools tools(screen.Dc(), CreatePen(PS_SOLID, 1, Black), CreateSolidBrush(Red));
    GetParam().draw(screen.Dc());
    int changedInside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            // The bitmap starts white, so any other colour counts as a change. An operation in the
            // table therefore has to draw in something other than white.
            const bool changed = screen.Bitmap().Pixels().At(x, y) != PixelFromColor(White);
            if (!visible.Contains(POINT{x, y})) {
                ASSERT_FALSE(changed) << GetParam().name << " drew at " << x << ", " << y;
            }
            changedInside += changed;
        }
    // Without this, an operation that draws nothing at all would pass.
    EXPECT_GT(changedInside, 0);
    SelectObject(screen.Dc(), oldFont);
    DeleteObject(font);
}

// The coordinates run past the visible rectangles, so it is the clip and not the end of the shape
// that has to stop the drawing.
INSTANTIATE_TEST_SUITE_P(
    Operations, ClippedOperationTest,
    ::testing::Values(Operation{"FillRect", [](HDC dc) { FillAll(dc, Black); }},
                      Operation{"PatBlt", [](HDC dc) { PatBlt(dc, -5, -5, 80, 50, BLACKNESS); }},
                      Operation{"BitBlt",
                                [](HDC dc) {
                                    Canvas source(80, 50, Red);
                                    BitBlt(dc, -5, -5, 80, 50, source.Dc(), 0, 0, SRCCOPY);
                                }},
                      Operation{"Rectangle", [](HDC dc) { Rectangle(dc, -10, -10, 70, 40); }},
                      Operation{"RoundRect", [](HDC dc) { RoundRect(dc, 0, 0, 60, 30, 20, 20); }},
                      Operation{"Ellipse", [](HDC dc) { Ellipse(dc, -20, -20, 80, 50); }},
                      Operation{"Polygon",
                                [](HDC dc) {
                                    const POINT points[] = {{-10, -10}, {80, 0}, {0, 60}};
                                    Polygon(dc, points, 3);
                                }},
                      Operation{"Lines",
                                [](HDC dc) {
                                    // Each line drops 7 rows over 90 columns, so the row in which
                                    // it enters a visible rectangle depends on the part clipped
                                    // off before it.
                                    for (int y = -10; y < 40; y += 2) {
                                        MoveTo(dc, -10, y);
                                        LineTo(dc, 80, y + 7);
                                    }
                                }},
                      Operation{"SetPixel",
                                [](HDC dc) {
                                    // With the origin at (3, 2) this reaches bitmap columns -2 to
                                    // 67 and rows -3 to 36, every pixel of the bitmap and a margin
                                    // around it.
                                    for (int y = -5; y < 35; ++y)
                                        for (int x = -5; x < 65; ++x)
                                            SetPixel(dc, x, y, Black);
                                }},
                      Operation{"TextOut",
                                [](HDC dc) {
                                    // The first line starts at bitmap position (-3, -6), so its
                                    // glyphs are cut by the top and left edges of the bitmap.
                                    for (int y = -8; y < 30; y += 9)
                                        TextOut(dc, -6, y, "WWWWWWWWWWWWWWWWWW", -1);
                                }},
                      Operation{"DrawText",
                                [](HDC dc) {
                                    // DrawText also clips to its own box. This one spans (-2, -3)
                                    // to (73, 42) on the bitmap, more than all of it, so only the
                                    // system clip can keep the text inside.
                                    RECT box{-5, -5, 70, 40};
                                    DrawText(dc, "MMMM MMMM MMMM MMMM MMMM MMMM MMMM MMMM MMMM MMMM MMMM", -1, &box,
                                             DT_WORDBREAK);
                                }}),
    [](const ::testing::TestParamInfo<Operation>& param) { return std::string(param.param.name); });

struct Shift {
    int dx;
    int dy;
};

class OverlappingCopyTest : public ::testing::TestWithParam<Shift> {};

// Moving a block within one bitmap gives the block as it was before the move, in every
// direction, also when the destination is split into several visible rectangles.
TEST_P(OverlappingCopyTest, CopiesTheBlockAsItWas)
{
    const Shift shift = GetParam();
    Screen screen(24, 20);
    const unsigned seed = std::random_device{}();
    std::printf("overlapping copy seed %u\n", seed);
    std::mt19937 random(seed);
    // Random colours make a pixel copied from the wrong place show up, which a plain area would
    // hide.
    for (Pixel& pixel : screen.Bitmap().Pixels().Pixels())
        pixel = random() & 0x00FFFFFF;
    const Bitmap before = screen.Bitmap().Pixels();
    Region visible(RECT{0, 0, 24, 20});
    // A 3 x 3 hole that lies within the destination for each of the shifts below, so the visible
    // part of the destination is always in several pieces.
    visible.Subtract(RECT{10, 8, 13, 11});
    SetSystemClip(screen.Dc(), visible);
    const RECT block{6, 5, 18, 15};
    // Source and destination are the same DC. With shift (2, 2), pixel (15, 9) needs the old
    // colour of (13, 7), which is itself overwritten from (11, 5); copying in place from the top
    // left would read it too late.
    ASSERT_TRUE(BitBlt(screen.Dc(), block.left + shift.dx, block.top + shift.dy, 12, 10, screen.Dc(), block.left,
                       block.top, SRCCOPY));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) {
            const POINT from{x - shift.dx, y - shift.dy};
            // Only the destination pixel has to be visible. A source pixel in the hole is still
            // read, with the colour it had.
            const bool moved = PtInRect(&block, from) && visible.Contains(POINT{x, y});
            const Pixel want = moved ? before.At(from.x, from.y) : before.At(x, y);
            ASSERT_EQ(screen.Bitmap().Pixels().At(x, y), want) << "at " << x << ", " << y;
        }
}

// Copied in place, moves up need the top rows first, moves down the bottom rows, and sideways
// moves depend on the order within a row. The mixed shifts pull the two axes in opposite
// directions, and (0, 0) must change nothing.
INSTANTIATE_TEST_SUITE_P(Directions, OverlappingCopyTest,
                         ::testing::Values(Shift{0, -3}, Shift{0, 3}, Shift{-4, 0}, Shift{4, 0}, Shift{2, 2},
                                           Shift{-2, -2}, Shift{3, -1}, Shift{-1, 3}, Shift{0, 0}));

TEST(SurfaceTest, CopiesBetweenBitmapsReadTheSourceThroughItsOriginButNotItsClip)
{
    Screen screen(10, 6);
    Canvas memory(4, 3, White);
    // Set while the origin is still (0, 0), so this is bitmap pixel (7, 4). Seen from the origin
    // (5, 3) it is (2, 1), where the copy shows it.
    SetPixel(screen.Dc(), 7, 4, Red);
    // A window at (5, 3) whose client area is covered: a copy from its DC still reads
    // what the screen shows there, which is what a window that saves what lies beneath
    // it needs.
    SetDeviceOrigin(screen.Dc(), POINT{5, 3});
    // An empty region means that nothing is visible, not that there is no clip; ResetSystemClip is
    // the call for that.
    SetSystemClip(screen.Dc(), Region());
    ASSERT_TRUE(BitBlt(memory.Dc(), 0, 0, 4, 3, screen.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(memory.Picture(Legend), Rows({"....", "..o.", "...."}));
    // And nothing can be drawn through it.
    EXPECT_EQ(SetPixel(screen.Dc(), 0, 0, Black), CLR_INVALID);
    // The box pointer may be null when only the kind of region is wanted.
    EXPECT_EQ(GetClipBox(screen.Dc(), nullptr), NULLREGION);
}

TEST(SurfaceTest, SeveralDCsDrawOnOneScreenAndTakeNoBitmap)
{
    Screen screen(6, 2);
    HDC other = CreateSurfaceDC(screen.Bitmap().Handle());
    // The origin belongs to this DC alone: its (0, 1) is bitmap pixel (3, 1), while the first DC
    // still draws at (0, 0).
    SetDeviceOrigin(other, POINT{3, 0});
    SetPixel(screen.Dc(), 0, 0, Red);
    SetPixel(other, 0, 1, Black);
    EXPECT_EQ(screen.Picture(), Rows({"o.....", "...#.."}));
    HBITMAP loose = CreateCompatibleBitmap(other, 2, 2);
    // A surface DC stays with the bitmap it was created on, so selecting another fails with a null
    // handle, and loose can be deleted straight away.
    EXPECT_EQ(SelectObject(other, loose), HBITMAP{});
    DeleteObject(loose);
    DeleteDC(other);
    EXPECT_EQ(CreateSurfaceDC(HBITMAP{}), HDC{});
}

TEST(SurfaceTest, ResetAttributesKeepsOriginAndSystemClip)
{
    Screen screen(6, 3);
    SetDeviceOrigin(screen.Dc(), POINT{1, 1});
    SetSystemClip(screen.Dc(), Region(RECT{0, 0, 4, 3}));
    SetTextColor(screen.Dc(), Red);
    SetBkMode(screen.Dc(), TRANSPARENT);
    SetROP2(screen.Dc(), R2_XORPEN);
    // The viewport origin is the program's own and is reset, unlike the device origin set above,
    // which belongs to the window system.
    SetViewportOrgEx(screen.Dc(), 5, 5, nullptr);
    IntersectClipRect(screen.Dc(), 0, 0, 1, 1);
    SelectObject(screen.Dc(), GetStockPen(NULL_PEN));
    ASSERT_TRUE(ResetDCAttributes(screen.Dc()));
    EXPECT_EQ(GetTextColor(screen.Dc()), Black);
    EXPECT_EQ(GetBkColor(screen.Dc()), White);
    EXPECT_EQ(GetBkMode(screen.Dc()), OPAQUE);
    EXPECT_EQ(GetROP2(screen.Dc()), R2_COPYPEN);
    POINT origin;
    GetViewportOrgEx(screen.Dc(), &origin);
    EXPECT_EQ(origin, (POINT{0, 0}));
    // SelectObject returns the object it replaces, so getting the black pen back shows that the
    // reset had already put it in place of the null pen.
    EXPECT_EQ(SelectObject(screen.Dc(), GetStockPen(BLACK_PEN)), GetStockPen(BLACK_PEN));
    FillAll(screen.Dc(), Red);
    // Columns 0 to 3 are filled in all rows: the program's 1 x 1 clip is gone, and the system clip
    // still keeps columns 4 and 5 white.
    EXPECT_EQ(screen.Picture(), Rows({"oooo..", "oooo..", "oooo.."}));
}

} // namespace
} // namespace velmora::test
