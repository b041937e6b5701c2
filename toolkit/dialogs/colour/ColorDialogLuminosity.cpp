// The luminosity bar, drawn a row at a time.
#include "toolkit/dialogs/colour/ColorDialogLuminosity.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"

#include <algorithm>

namespace velmora {
namespace {

// The arrow's column on the right of the bar, and the room above and below the field
// for the arrow's tip at the ends.
constexpr int ArrowWidth = 8;
// Draws luminosity as a vertical scale for a fixed hue and saturation, and turns mouse positions
// into a new value. RowOf maps a luminosity to a row and TrackTo maps a row back, so both must
// take the same inset off Field. TrackTo passes its value to SetLum, which repaints and runs
// OnChange only when the value differs.
constexpr int EndRoom = 4;

} // namespace

TLuminosityBar::TLuminosityBar(TComponent* owner) : TDragTrackingControl(owner) {}

const ComponentClass& TLuminosityBar::StaticClass()
{
    static const ComponentClass barClass{"TLuminosityBar", [](TComponent* owner) { return new TLuminosityBar(owner); }};
    return barClass;
}

const ComponentClass& TLuminosityBar::Class() const
{
    return StaticClass();
}

// A control of 22 by 156 gives {0, 4, 13, 152}.
win::RECT TLuminosityBar::Field() const
{
    return {0, EndRoom, Width() - ArrowWidth - 1, Height() - EndRoom};
}

void TLuminosityBar::SetHueSat(int hue, int sat)
{
    if (hue == hue_ && sat == sat_)
        return;
    hue_ = hue;
    sat_ = sat;
    Invalidate();
}

void TLuminosityBar::SetLum(int lum)
{
    lum = std::clamp(lum, 0, HlsMax);
    if (lum == lum_)
        return;
    lum_ = lum;
    Invalidate();
    // Runs for values set by code as well as by dragging, so an owner that sets the value has to
    // guard its handler.
    if (OnChange)
        OnChange();
}

int TLuminosityBar::RowOf(int lum) const
{
    win::RECT inside = Field();
    win::InflateRect(&inside, -2, -2);
    // The scale is upside down: in a control 156 high, HlsMax lies in row 6 and 0 in row 149.
    return inside.top + ScaleRounded(HlsMax - lum, HlsMax, inside.bottom - inside.top - 1);
}

void TLuminosityBar::Paint(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    win::RECT inside = Field();
    DrawSunkenField(dc, inside);
    int height = inside.bottom - inside.top;
    for (int row = 0; row < height; ++row) {
        int lum = HlsMax - ScaleRounded(row, height - 1, HlsMax);
        win::RECT line{inside.left, inside.top + row, inside.right, inside.top + row + 1};
        FillColor(dc, line, static_cast<win::ColorValue>(HlsToRgb({hue_, lum, sat_})));
    }
    // The arrow: a black triangle whose tip touches the bar's right edge.
    int tipY = RowOf(lum_);
    int tipX = Width() - ArrowWidth;
    for (int column = 0; column < ArrowWidth; ++column) {
        int reach = column * EndRoom / (ArrowWidth - 1);
        win::RECT line{tipX + column, tipY - reach, tipX + column + 1, tipY + reach + 1};
        FillColor(dc, line, static_cast<win::ColorValue>(win::RGB(0, 0, 0)));
    }
}

void TLuminosityBar::TrackTo(int, int y)
{
    win::RECT inside = Field();
    win::InflateRect(&inside, -2, -2);
    // A drag beyond either end stays at HlsMax or 0.
    int row = std::clamp(y - inside.top, 0, inside.bottom - inside.top - 1);
    SetLum(HlsMax - ScaleRounded(row, inside.bottom - inside.top - 1, HlsMax));
}

void TLuminosityBar::Describe(WindowDetails& details)
{
    details.value = lum_;
}

} // namespace velmora
