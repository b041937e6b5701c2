// The spectrum's picture is made once for its size and copied on each paint.
#include "toolkit/dialogs/colour/ColorDialogSpectrum.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace velmora {
namespace {

// CreateBitmap's 32-bit pixels are 0x00RRGGBB.
std::uint32_t PixelOf(win::COLORREF color)
{
    // A COLORREF keeps red in its low byte, so red and blue trade places here: pure red goes from
    // 0x000000FF to 0x00FF0000.
    return static_cast<std::uint32_t>(win::GetRValue(color)) << 16 |
           static_cast<std::uint32_t>(win::GetGValue(color)) << 8 | win::GetBValue(color);
}

} // namespace

TColorSpectrum::TColorSpectrum(TComponent* owner) : TDragTrackingControl(owner) {}

TColorSpectrum::~TColorSpectrum()
{
    if (picture_ != win::HBITMAP{})
        win::DeleteObject(picture_);
}

const ComponentClass& TColorSpectrum::StaticClass()
{
    static const ComponentClass spectrumClass{"TColorSpectrum",
                                              [](TComponent* owner) { return new TColorSpectrum(owner); }};
    return spectrumClass;
}

const ComponentClass& TColorSpectrum::Class() const
{
    return StaticClass();
}

// PointOf and TrackTo measure from this rectangle, while Paint lays the picture into the one it
// hands to DrawSunkenField; the two must agree for the cross to sit on its colour.
win::RECT TColorSpectrum::Field() const
{
    return {2, 2, Width() - 2, Height() - 2};
}

void TColorSpectrum::SetHueSat(int hue, int sat)
{
    // Clamping comes before the comparison, so a drag that goes on past a corner does not run
    // OnChange again. Both fields are stored before the call, so the handler reads the new values.
    hue = std::clamp(hue, 0, HueMax);
    sat = std::clamp(sat, 0, HlsMax);
    if (hue == hue_ && sat == sat_)
        return;
    hue_ = hue;
    sat_ = sat;
    Invalidate();
    if (OnChange)
        OnChange();
}

win::POINT TColorSpectrum::PointOf(int hue, int sat) const
{
    win::RECT field = Field();
    // The scale ends at the last pixel, not at the width: in a field 196 wide, hue 239 lands at
    // offset 195, still inside.
    int width = field.right - field.left - 1;
    int height = field.bottom - field.top - 1;
    return {field.left + ScaleRounded(hue, HueMax, width), field.top + ScaleRounded(HlsMax - sat, HlsMax, height)};
}

void TColorSpectrum::MakePicture(int width, int height)
{
    if (picture_ != win::HBITMAP{})
        win::DeleteObject(picture_);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The top row gets saturation 240 and the bottom row 0, the same upside-down scale
            // that PointOf and TrackTo use.
            HlsColor hls{ScaleRounded(x, width - 1, HueMax), HlsMax / 2, HlsMax - ScaleRounded(y, height - 1, HlsMax)};
            pixels[static_cast<std::size_t>(y * width + x)] = PixelOf(HlsToRgb(hls));
        }
    picture_ = win::CreateBitmap(width, height, 1, 32, pixels.data());
    pictureSize_ = {width, height};
}

void TColorSpectrum::Paint(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    win::RECT field{0, 0, Width(), Height()};
    DrawSunkenField(dc, field);
    int width = field.right - field.left;
    int height = field.bottom - field.top;
    if (width <= 0 || height <= 0)
        return;
    // The colours do not depend on where the cross is, so only a new size calls for a new picture.
    if (picture_ == win::HBITMAP{} || pictureSize_ != win::SIZE{width, height})
        MakePicture(width, height);
    win::HDC source = win::CreateCompatibleDC(dc);
    win::HBITMAP previous = win::SelectObject(source, picture_);
    win::BitBlt(dc, field.left, field.top, width, height, source, 0, 0, win::SRCCOPY);
    // GDI will not delete a bitmap while a device context has it selected, so picture_ is taken
    // out before the context goes.
    win::SelectObject(source, previous);
    win::DeleteDC(source);

    // The cross: four black arms around an open middle.
    int saved = win::SaveDC(dc);
    // Near an edge the arms reach past the field, so the clip keeps them off the frame.
    win::IntersectClipRect(dc, field.left, field.top, field.right, field.bottom);
    win::POINT at = PointOf(hue_, sat_);
    // Right and bottom edges are exclusive: the left arm covers offsets -9 to -4 and the right one
    // 4 to 9, leaving seven pixels open between them.
    const win::RECT arms[] = {
        {at.x - 9, at.y - 1, at.x - 3, at.y + 2},
        {at.x + 4, at.y - 1, at.x + 10, at.y + 2},
        {at.x - 1, at.y - 9, at.x + 2, at.y - 3},
        {at.x - 1, at.y + 4, at.x + 2, at.y + 10},
    };
    for (const win::RECT& arm : arms)
        FillColor(dc, arm, static_cast<win::ColorValue>(win::RGB(0, 0, 0)));
    win::RestoreDC(dc, saved);
}

void TColorSpectrum::TrackTo(int x, int y)
{
    win::RECT field = Field();
    int width = field.right - field.left - 1;
    int height = field.bottom - field.top - 1;
    int column = std::clamp(x - field.left, 0, width);
    int row = std::clamp(y - field.top, 0, height);
    SetHueSat(ScaleRounded(column, width, HueMax), HlsMax - ScaleRounded(row, height, HlsMax));
}

void TColorSpectrum::Describe(WindowDetails& details)
{
    details.color = HlsToRgb({hue_, HlsMax / 2, sat_});
}

} // namespace velmora
