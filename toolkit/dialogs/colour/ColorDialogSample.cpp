// The "Color|Solid" box.
#include "toolkit/dialogs/colour/ColorDialogSample.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"

#include <limits>

namespace velmora {
namespace {

// The default palette's entries 8 to 11 are not VGA colours.
constexpr bool IsVgaEntry(std::size_t index)
{
    // Shows a colour next to a solid one and reports clicks on the solid half. NearestSolidColor
    // finds a solid colour by comparing the given one with the default palette, passing over the
    // entries rejected here. Paint and MouseDown both split the box in the middle, so they have to
    // change together.
    return index < 8 || index >= 12;
}

// The squares are only compared, so no root is needed. The largest sum, 3 * 255 * 255 = 195075,
// fits an int easily.
int DistanceSquared(win::COLORREF a, win::COLORREF b)
{
    int red = win::GetRValue(a) - win::GetRValue(b);
    int green = win::GetGValue(a) - win::GetGValue(b);
    int blue = win::GetBValue(a) - win::GetBValue(b);
    return red * red + green * green + blue * blue;
}

} // namespace

win::COLORREF NearestSolidColor(win::COLORREF color)
{
    win::COLORREF nearest = 0;
    int best = std::numeric_limits<int>::max();
    const auto& palette = win::DefaultPalette();
    for (std::size_t index = 0; index < palette.size(); ++index) {
        if (!IsVgaEntry(index))
            continue;
        win::COLORREF candidate = win::PaletteColor(palette[index]);
        // The high byte is masked off first. RGB(250, 10, 5) lies 25 + 100 + 25 = 150 from pure
        // red.
        int distance = DistanceSquared(color & 0x00FFFFFF, candidate);
        // Strictly less, so of two equally near entries the one with the lower index wins.
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

TColorSample::TColorSample(TComponent* owner) : TWinControl(owner) {}

const ComponentClass& TColorSample::StaticClass()
{
    static const ComponentClass sampleClass{"TColorSample", [](TComponent* owner) { return new TColorSample(owner); }};
    return sampleClass;
}

const ComponentClass& TColorSample::Class() const
{
    return StaticClass();
}

void TColorSample::SetSampleColor(win::COLORREF color)
{
    if (color_ == color)
        return;
    color_ = color;
    Invalidate();
}

void TColorSample::Paint(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    win::RECT inside{0, 0, Width(), Height()};
    DrawSunkenField(dc, inside);
    int middle = (inside.left + inside.right) / 2;
    FillColor(dc, {inside.left, inside.top, middle, inside.bottom}, static_cast<win::ColorValue>(color_));
    FillColor(dc, {middle, inside.top, inside.right, inside.bottom}, static_cast<win::ColorValue>(SolidColor()));
}

void TColorSample::MouseDown(TMouseButton button, unsigned, int x, int)
{
    // In a box 64 wide, x = 32 is the first column that counts; clicks left of it do nothing.
    if (button == TMouseButton::mbLeft && x >= Width() / 2 && OnSolidClick)
        OnSolidClick();
}

void TColorSample::Describe(WindowDetails& details)
{
    details.color = color_;
}

} // namespace velmora
