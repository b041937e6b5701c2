// The graphics tests' canvas.
#include "tests/platform/gdi/Canvas.h"

#include "platform/gdi/Surface.h"

#include <stdexcept>

namespace velmora::test {

// Gives a test a memory DC with its own bitmap and turns the pixels into text. Constructors select
// their objects and keep what was selected before; destructors put that back and then delete their
// own. The DC belongs to Canvas, so a Tools object has to be destroyed before the canvas it draws
// on.
Canvas::Canvas(int width, int height, win::COLORREF background)
{
    dc_ = win::CreateCompatibleDC(win::HDC{});
    bitmap_ = win::CreateCompatibleBitmap(dc_, width, height);
    if (dc_ == win::HDC{} || bitmap_ == win::HBITMAP{})
        throw std::runtime_error("the test canvas cannot be made");
    original_ = win::SelectObject(dc_, bitmap_);
    Pixels().Fill(PixelFromColor(background));
}

Canvas::~Canvas()
{
    // The bitmap has to leave the DC first, since GDI does not delete a bitmap that is still
    // selected.
    win::SelectObject(dc_, original_);
    win::DeleteDC(dc_);
    win::DeleteObject(bitmap_);
}

Bitmap& Canvas::Pixels() const
{
    return *GetBitmapObject(bitmap_);
}

std::string Canvas::Picture(const std::map<win::COLORREF, char>& legend) const
{
    const Bitmap& pixels = Pixels();
    std::string picture;
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            const auto found = legend.find(ColorFromPixel(pixels.At(x, y)));
            picture += found == legend.end() ? '?' : found->second;
        }
        picture += '\n';
    }
    return picture;
}

Tools::Tools(win::HDC dc, win::HPEN pen, win::HBRUSH brush)
    : dc_(dc), pen_(pen), brush_(brush), oldPen_(win::SelectObject(dc, pen)), oldBrush_(win::SelectObject(dc, brush))
{}

Tools::~Tools()
{
    win::SelectObject(dc_, oldPen_);
    win::SelectObject(dc_, oldBrush_);
    win::DeleteObject(pen_);
    win::DeleteObject(brush_);
}

// The last row gets a line end too, just as in Picture, so the two strings can be compared
// directly.
std::string Rows(std::initializer_list<const char*> rows)
{
    std::string joined;
    for (const char* row : rows) {
        joined += row;
        joined += '\n';
    }
    return joined;
}

using namespace win;

HFONT MakeFont(const char* face, int height, int weight)
{
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

// Canvas is constructed first, so Dc() is already valid in this body.
TextCanvas::TextCanvas(int width, int height, HFONT font) : Canvas(width, height), font_(font)
{
    old_ = SelectObject(Dc(), font);
    SetBkMode(Dc(), TRANSPARENT);
    SetTextColor(Dc(), Black);
}

TextCanvas::~TextCanvas()
{
    // This runs before ~Canvas, while the DC still exists.
    SelectObject(Dc(), old_);
    DeleteObject(font_);
}

int TextCanvas::Extent(const std::string& text) const
{
    SIZE size;
    GetTextExtentPoint(Dc(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

TEXTMETRIC TextCanvas::Metrics() const
{
    TEXTMETRIC metrics;
    GetTextMetrics(Dc(), &metrics);
    return metrics;
}

} // namespace velmora::test
