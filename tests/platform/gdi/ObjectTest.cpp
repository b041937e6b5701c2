// Graphics objects and their handles: bitmaps of any size (0 x 0 included), selection
// rules, deletion of selected and stock objects, saved DC states, and functions given
// handles that name nothing.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Surface.h"
#include "tests/platform/gdi/Canvas.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using namespace win;

// These tests call the drawing interface through handles and check both the returned values and
// the pixels that result. Canvas supplies a DC with a bitmap behind it, and Picture turns that
// bitmap into rows of characters: '.' for an untouched pixel, 'o' for Red and '#' for Black.
// Selection ties the tests together, since SelectObject hands back the previous object, which has
// to go back into the DC before a bitmap can be deleted.
TEST(BitmapTest, SizesBeyondTheLimitsFailAndEmptyOnesWork)
{
    HDC dc = CreateCompatibleDC(HDC{});
    EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 5), HBITMAP{});
    EXPECT_EQ(CreateCompatibleBitmap(dc, 32768, 1), HBITMAP{});
    // Both sides are shorter than the 32768 refused above, but together they ask for 900 million
    // pixels, about 3.6 GB at 32 bits each.
    EXPECT_EQ(CreateCompatibleBitmap(dc, 30000, 30000), HBITMAP{});
    EXPECT_EQ(CreateCompatibleBitmap(HDC{}, 4, 4), HBITMAP{});
    EXPECT_EQ(CreateBitmap(4, 4, 1, 24, nullptr), HBITMAP{});
    HBITMAP empty = CreateCompatibleBitmap(dc, 0, 0);
    ASSERT_NE(empty, HBITMAP{});
    BITMAP info;
    // GetObject answers the number of bytes it wrote, so a full structure means all the fields
    // checked below are filled.
    ASSERT_EQ(GetObject(empty, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 0);
    EXPECT_EQ(info.bmBitsPixel, 32);
    HBITMAP old = SelectObject(dc, empty);
    Canvas other(3, 3);
    // Every operation on an empty bitmap does nothing, and reading gives no colour.
    EXPECT_TRUE(PatBlt(dc, 0, 0, 5, 5, WHITENESS));
    EXPECT_TRUE(Rectangle(dc, 0, 0, 5, 5));
    EXPECT_TRUE(BitBlt(dc, 0, 0, 3, 3, other.Dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(other.Dc(), 0, 0, 3, 3, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc, 0, 0, Red), CLR_INVALID);
    RECT text{0, 0, 50, 50};
    // DT_CALCRECT measures without drawing, so it works with no pixels at all. The answer is the
    // text height, which equals the new bottom because top is 0; EXPECT_EQ takes text.bottom by
    // reference and so compares the value DrawText left there.
    EXPECT_EQ(DrawText(dc, "text", -1, &text, DT_CALCRECT), text.bottom);
    EXPECT_EQ(other.Picture(Legend), Rows({"...", "...", "..."}));
    EXPECT_THROW(WritePng(*GetBitmapObject(empty), "/tmp/never-written.png"), PngError);
    // The empty bitmap must leave the DC first, because a selected bitmap cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(empty);
    DeleteDC(dc);
}

TEST(BitmapTest, InitialBitsOfOneAndThirtyTwoBitsAPixel)
{
    // The highest bit is the leftmost pixel and a set bit is white: 0xA0 starts with 101, giving
    // white, black, white, and 0x40 starts with 010, which makes only the middle pixel of the
    // second row white.
    const BYTE mono[] = {0xA0, 0x00, 0x40, 0x00}; // rows padded to 16 bits
    HBITMAP checker = CreateBitmap(3, 2, 1, 1, mono);
    // Rows follow each other without padding, so At(0, 1) is the third value. Its top byte is
    // dropped: 0xFFFFFFFF reads back as 0x00FFFFFF.
    const std::uint32_t colour[] = {0x00FF0000, 0x00000000, 0xFFFFFFFF, 0x00FF0000};
    HBITMAP pixels = CreateBitmap(2, 2, 1, 32, colour);
    EXPECT_EQ(GetBitmapObject(checker)->At(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(GetBitmapObject(checker)->At(1, 0), 0u);
    EXPECT_EQ(GetBitmapObject(checker)->At(2, 0), 0x00FFFFFFu);
    EXPECT_EQ(GetBitmapObject(checker)->At(1, 1), 0x00FFFFFFu);
    EXPECT_EQ(GetBitmapObject(pixels)->At(0, 0), PixelFromColor(Red));
    EXPECT_EQ(GetBitmapObject(pixels)->At(0, 1), 0x00FFFFFFu);
    DeleteObject(checker);
    DeleteObject(pixels);
}

TEST(SelectionTest, ABitmapGoesIntoOneDcAtATimeAndCannotBeDeletedThere)
{
    HDC first = CreateCompatibleDC(HDC{});
    HDC second = CreateCompatibleDC(HDC{});
    HBITMAP bitmap = CreateCompatibleBitmap(first, 4, 4);
    const HBITMAP stock = SelectObject(first, bitmap);
    ASSERT_NE(stock, HBITMAP{});
    // The null answer means nothing was selected; second still holds its stock bitmap, as the
    // later successful selection shows by returning it.
    EXPECT_EQ(SelectObject(second, bitmap), HBITMAP{});
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(SelectObject(first, stock), bitmap);
    // The stock bitmap of a new DC may sit in any number of DCs.
    EXPECT_EQ(SelectObject(second, bitmap), stock);
    EXPECT_EQ(SelectObject(second, stock), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    // Once deleted, the handle names nothing and cannot be selected again.
    EXPECT_EQ(SelectObject(first, bitmap), HBITMAP{});
    DeleteDC(first);
    DeleteDC(second);
}

TEST(SelectionTest, SelectingGivesThePreviousObjectAndRefusesOtherKinds)
{
    Canvas canvas(2, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, Red);
    HBRUSH brush = CreateSolidBrush(Red);
    // A new canvas starts with the stock black pen and white brush, so these are the first objects
    // handed back.
    EXPECT_EQ(SelectObject(canvas.Dc(), pen), GetStockPen(BLACK_PEN));
    EXPECT_EQ(SelectObject(canvas.Dc(), brush), GetStockBrush(WHITE_BRUSH));
    // The number of a brush is passed off as a pen. SelectObject has to go by the kind of the
    // object and not by the handle's static type; the refusal leaves the pen selected, which the
    // next line confirms.
    EXPECT_EQ(SelectObject(canvas.Dc(), static_cast<HPEN>(static_cast<std::uint16_t>(brush))), HPEN{});
    EXPECT_EQ(SelectObject(canvas.Dc(), ToGdiObject(GetStockPen(NULL_PEN))), ToGdiObject(pen));
    EXPECT_EQ(SelectObject(canvas.Dc(), GetStockBrush(NULL_BRUSH)), brush);
    // WHITE_BRUSH is a valid stock index, but not one of a pen, so the typed getter gives a null
    // handle.
    EXPECT_EQ(GetStockPen(WHITE_BRUSH), HPEN{});
    EXPECT_EQ(GetStockObject(99), HGDIOBJ{});
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(SelectionTest, ADeletedPenStillDrawsUntilItIsReplaced)
{
    Canvas canvas(4, 1);
    HPEN red = CreatePen(PS_SOLID, 1, Red);
    SelectObject(canvas.Dc(), red);
    // Unlike a bitmap, a selected pen may be deleted. The DC goes on drawing with it and still
    // returns its old handle when it is replaced, yet a second deletion fails because the handle
    // is already gone.
    EXPECT_TRUE(DeleteObject(red));
    MoveTo(canvas.Dc(), 0, 0);
    LineTo(canvas.Dc(), 3, 0);
    // LineTo leaves out its end point, so a line from 0 to 3 colours pixels 0, 1 and 2.
    EXPECT_EQ(canvas.Picture(Legend), Rows({"ooo."}));
    EXPECT_EQ(SelectObject(canvas.Dc(), GetStockPen(BLACK_PEN)), red);
    EXPECT_FALSE(DeleteObject(red));
}

TEST(SelectionTest, StockObjectsSurviveDeletion)
{
    // Deleting a stock object reports success but has no effect: the brush still paints below.
    EXPECT_TRUE(DeleteObject(GetStockBrush(BLACK_BRUSH)));
    Canvas canvas(2, 1);
    const RECT all{0, 0, 2, 1};
    EXPECT_TRUE(FillRect(canvas.Dc(), &all, GetStockBrush(BLACK_BRUSH)));
    EXPECT_EQ(canvas.Picture(Legend), Rows({"##"}));
}

// A window class names its background as a brush or as a system colour + 1; no brush,
// stock or new, may carry a number that reads as such a colour.
TEST(HandleTest, NoHandleLooksLikeASystemColourBackground)
{
    constexpr auto LastColourBackground = static_cast<std::uint16_t>(COLOR_BTNHIGHLIGHT + 1);
    HBRUSH created = CreateSolidBrush(RGB(1, 2, 3));
    for (HBRUSH brush : {GetStockBrush(WHITE_BRUSH), GetStockBrush(NULL_BRUSH), GetStockBrush(BLACK_BRUSH), created})
        EXPECT_GT(static_cast<std::uint16_t>(brush), LastColourBackground);
    DeleteObject(created);
}

TEST(DcStateTest, RestoreBringsBackSavedAttributes)
{
    Canvas canvas(4, 2);
    SetTextColor(canvas.Dc(), Red);
    const int saved = SaveDC(canvas.Dc());
    EXPECT_EQ(saved, 1);
    SetTextColor(canvas.Dc(), Black);
    SelectObject(canvas.Dc(), GetStockBrush(BLACK_BRUSH));
    IntersectClipRect(canvas.Dc(), 0, 0, 1, 1);
    EXPECT_EQ(SaveDC(canvas.Dc()), 2);
    SetBkColor(canvas.Dc(), Red);
    // -1 means the most recent save. It undoes only the background colour, since the black text
    // colour was set before that save.
    EXPECT_TRUE(RestoreDC(canvas.Dc(), -1));
    EXPECT_EQ(GetBkColor(canvas.Dc()), White);
    EXPECT_EQ(GetTextColor(canvas.Dc()), Black);
    EXPECT_TRUE(RestoreDC(canvas.Dc(), saved));
    EXPECT_EQ(GetTextColor(canvas.Dc()), Red);
    // Level 1 was saved with the white brush selected, so PATCOPY must paint white; had the black
    // brush stayed, '#' would appear.
    PatBlt(canvas.Dc(), 0, 0, 4, 2, PATCOPY);
    EXPECT_EQ(canvas.Picture(Legend), Rows({"....", "...."}));
    // Restoring a level also removes it and those above it, so neither an absolute nor a relative
    // number finds a save now.
    EXPECT_FALSE(RestoreDC(canvas.Dc(), 1));
    EXPECT_FALSE(RestoreDC(canvas.Dc(), -1));
}

TEST(DcStateTest, ViewportAndWindowOriginsMoveLogicalCoordinates)
{
    Canvas canvas(6, 3);
    SetViewportOrgEx(canvas.Dc(), 3, 1, nullptr);
    SetWindowOrgEx(canvas.Dc(), 1, 0, nullptr);
    // The device position is logical - window origin + viewport origin: x is 1 - 1 + 3 = 3 and y
    // is 0 - 0 + 1 = 1.
    SetPixel(canvas.Dc(), 1, 0, Red);
    POINT previous;
    OffsetViewportOrgEx(canvas.Dc(), -3, 0, &previous);
    EXPECT_EQ(previous, (POINT{3, 1}));
    // The viewport origin is now (0, 1), so logical (1, 1) lands on device (0, 2).
    SetPixel(canvas.Dc(), 1, 1, Black);
    EXPECT_EQ(canvas.Picture(Legend), Rows({"......", "...o..", "#....."}));
}

TEST(DcStateTest, AttributeSettersAnswerThePreviousValueAndRefuseUnknownModes)
{
    Canvas canvas(1, 1);
    EXPECT_EQ(SetBkMode(canvas.Dc(), TRANSPARENT), OPAQUE);
    // 0 is the failure answer, and a refused mode leaves the current one in force.
    EXPECT_EQ(SetBkMode(canvas.Dc(), 7), 0);
    EXPECT_EQ(GetBkMode(canvas.Dc()), TRANSPARENT);
    EXPECT_EQ(SetROP2(canvas.Dc(), R2_NOT), R2_COPYPEN);
    EXPECT_EQ(SetROP2(canvas.Dc(), 0), 0);
    // The top byte of the colour is ignored: 0xFF00FF00 is stored as RGB(0, 255, 0).
    EXPECT_EQ(SetTextColor(canvas.Dc(), 0xFF00FF00), Black);
    EXPECT_EQ(GetTextColor(canvas.Dc()), RGB(0, 255, 0));
    // The previous position comes back packed, x in the low word and y in the high word; a new DC
    // starts at (0, 0), hence 0.
    EXPECT_EQ(MoveTo(canvas.Dc(), 5, 6), 0u);
    EXPECT_EQ(MoveTo(canvas.Dc(), 0, 0), MAKELONG(5, 6));
}

TEST(HandleTest, PatBltRefusesOperationsThatReadASource)
{
    Canvas canvas(4, 4);
    ASSERT_TRUE(PatBlt(canvas.Dc(), 0, 0, 4, 4, WHITENESS));
    for (DWORD rop : {SRCCOPY, SRCAND, SRCPAINT, NOTSRCCOPY, MERGECOPY}) {
        EXPECT_FALSE(PatBlt(canvas.Dc(), 0, 0, 4, 4, rop)) << std::hex << rop;
        // A refused operation must leave the white pixels as they were.
        EXPECT_EQ(GetPixel(canvas.Dc(), 1, 1), RGB(255, 255, 255)) << std::hex << rop;
    }
}

TEST(HandleTest, FunctionsGivenHandlesThatNameNothingFail)
{
    const HDC none{};
    // This number is not null, so the functions have to fail on the handle lookup and not just on
    // a null check.
    const HDC stale = static_cast<HDC>(0xFFFE);
    Canvas canvas(2, 2);
    RECT rect{0, 0, 1, 1};
    for (HDC dc : {none, stale}) {
        // Failure has a different form by function: FALSE, 0, CLR_INVALID, a null handle or ERROR.
        EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, WHITENESS));
        EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, canvas.Dc(), 0, 0, SRCCOPY));
        EXPECT_FALSE(FillRect(dc, &rect, GetStockBrush(BLACK_BRUSH)));
        EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
        EXPECT_EQ(DrawText(dc, "x", 1, &rect, 0), 0);
        EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
        EXPECT_EQ(SetTextColor(dc, Red), CLR_INVALID);
        EXPECT_EQ(SelectObject(dc, GetStockPen(BLACK_PEN)), HPEN{});
        EXPECT_FALSE(DeleteDC(dc));
        EXPECT_EQ(SaveDC(dc), 0);
        EXPECT_EQ(GetClipBox(dc, &rect), ERROR);
    }
    // A null handle is accepted here, as other tests rely on, but a handle that names no DC is
    // not.
    EXPECT_EQ(CreateCompatibleDC(stale), HDC{});
    // A copy that needs a source fails without one; one that needs none draws.
    EXPECT_FALSE(BitBlt(canvas.Dc(), 0, 0, 2, 2, none, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(canvas.Dc(), 0, 0, 2, 2, none, 0, 0, BLACKNESS));
    EXPECT_EQ(canvas.Picture(Legend), Rows({"##", "##"}));
    EXPECT_FALSE(FillRect(canvas.Dc(), &rect, HBRUSH{}));
    EXPECT_FALSE(FillRect(canvas.Dc(), nullptr, GetStockBrush(WHITE_BRUSH)));
    EXPECT_EQ(CreatePatternBrush(HBITMAP{}), HBRUSH{});
    EXPECT_EQ(CreatePen(42, 1, Red), HPEN{});
    EXPECT_FALSE(DeleteObject(HGDIOBJ{}));
}

} // namespace
} // namespace velmora::test
