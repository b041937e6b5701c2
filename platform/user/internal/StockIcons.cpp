// The icons are drawn with the graphics layer's own shapes and fonts, once each, the first
// time a program asks for them.
#include "platform/user/internal/StockIcons.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "platform/user/WinUser.h"

#include <functional>

namespace velmora {
namespace {

// Turns an icon id into a picture and a mask of equal size. FigureOf supplies a shape, its fill
// and its mark. DrawStockIcon renders the shape alone in black to get the mask, renders it again
// with fill and mark, and keeps the second drawing only where the mask is black. A figure without
// a mark bypasses those renderings, and DrawProgramWindow sets its pixels directly.
constexpr win::COLORREF Black = win::RGB(0, 0, 0);
constexpr win::COLORREF White = win::RGB(255, 255, 255);

struct Figure {
    std::vector<win::POINT> outline; // a polygon; empty for the circle
    win::COLORREF fill;
    const char* mark; // drawn in the middle, or null
    win::COLORREF markColor;
    int markHeight; // the font's character height in pixels
};

// A null mark is what DrawStockIcon tests to choose the program window, so a new figure needs a
// mark to be drawn as a shape.
Figure FigureOf(int id)
{
    switch (id) {
    case win::IDI_HAND:
        // An octagon filling the square from 0 to 31, with each corner cut 9 pixels in (31 - 22 =
        // 9).
        return {{{9, 0}, {22, 0}, {31, 9}, {31, 22}, {22, 31}, {9, 31}, {0, 22}, {0, 9}},
                win::RGB(255, 0, 0),
                "STOP",
                White,
                9};
    case win::IDI_QUESTION:
        return {{}, White, "?", win::RGB(0, 0, 128), 22};
    case win::IDI_EXCLAMATION:
        return {{}, win::RGB(255, 255, 0), "!", Black, 22};
    case win::IDI_ASTERISK:
        return {{}, White, "i", win::RGB(0, 0, 255), 22};
    default:
        return {{}, White, nullptr, Black, 0};
    }
}

// Runs a drawing on a fresh white 32 x 32 bitmap and returns its pixels.
Bitmap Render(const std::function<void(win::HDC)>& draw)
{
    Bitmap white(StockIconSize, StockIconSize);
    white.Fill(PixelFromColor(White));
    win::HBITMAP handle = CreateBitmapHandle(std::move(white));
    win::HDC dc = win::CreateCompatibleDC(win::HDC{});
    win::HBITMAP previous = win::SelectObject(dc, handle);
    draw(dc);
    // The bitmap leaves the device context before the context is deleted, and the pixels are
    // copied while the handle still exists.
    win::SelectObject(dc, previous);
    win::DeleteDC(dc);
    Bitmap result = *GetBitmapObject(handle);
    win::DeleteObject(handle);
    return result;
}

void DrawShape(win::HDC dc, const Figure& figure, win::COLORREF fill, win::COLORREF frame)
{
    win::HBRUSH brush = win::CreateSolidBrush(fill);
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, frame);
    win::HBRUSH oldBrush = win::SelectObject(dc, brush);
    win::HPEN oldPen = win::SelectObject(dc, pen);
    if (figure.outline.empty())
        win::Ellipse(dc, 1, 1, 31, 31);
    else
        win::Polygon(dc, figure.outline.data(), static_cast<int>(figure.outline.size()));
    // GDI objects must not be deleted while selected, so the old brush and pen go back first.
    win::SelectObject(dc, oldBrush);
    win::SelectObject(dc, oldPen);
    win::DeleteObject(brush);
    win::DeleteObject(pen);
}

void DrawMark(win::HDC dc, const Figure& figure)
{
    bool large = figure.markHeight > 12;
    // A negative height asks for character height, not cell height. The 22-pixel marks get bold
    // Arial, and the 9-pixel "STOP" gets the plain small face.
    win::HFONT font = win::CreateFont(-figure.markHeight, 0, 0, 0, large ? win::FW_BOLD : win::FW_NORMAL, 0, 0, 0,
                                      win::ANSI_CHARSET, 0, 0, 0, 0, large ? "Arial" : "MS Sans Serif");
    win::HFONT oldFont = win::SelectObject(dc, font);
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, figure.markColor);
    win::RECT whole{0, 0, StockIconSize, StockIconSize};
    win::DrawText(dc, figure.mark, -1, &whole,
                  win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX);
    win::SelectObject(dc, oldFont);
    win::DeleteObject(font);
}

void DrawProgramWindow(Bitmap& picture, Bitmap& mask)
{
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 30; ++x) {
            // The square spans 2 to 29. Row 9 divides the blue caption (rows 3 to 8) from the
            // white body (rows 10 to 28).
            bool edge = x == 2 || x == 29 || y == 2 || y == 29 || y == 9;
            picture.Set(x, y, PixelFromColor(edge ? Black : y < 9 ? win::RGB(0, 0, 128) : White));
            mask.Set(x, y, PixelFromColor(Black));
        }
}

} // namespace

void DrawStockIcon(int id, Bitmap& picture, Bitmap& mask)
{
    picture = Bitmap(StockIconSize, StockIconSize);
    mask = Bitmap(StockIconSize, StockIconSize);
    mask.Fill(PixelFromColor(White));
    Figure figure = FigureOf(id);
    if (!figure.mark) {
        DrawProgramWindow(picture, mask);
        return;
    }
    // The frame is black as well as the fill, so the mask covers the outline too. Mark pixels
    // falling outside this shape are dropped by the loop below.
    mask = Render([&](win::HDC dc) { DrawShape(dc, figure, Black, Black); });
    Bitmap drawn = Render([&](win::HDC dc) {
        DrawShape(dc, figure, figure.fill, Black);
        DrawMark(dc, figure);
    });
    // Outside the figure the picture is black, so that the screen shows through there.
    for (int y = 0; y < StockIconSize; ++y)
        for (int x = 0; x < StockIconSize; ++x)
            picture.Set(x, y, mask.At(x, y) == PixelFromColor(Black) ? drawn.At(x, y) : 0);
}

} // namespace velmora
