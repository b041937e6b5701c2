// The label's sizing and drawing.
#include "toolkit/controls/Label.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"
#include "toolkit/core/MeasuringCanvas.h"

#include <algorithm>

namespace velmora {

// Draws a caption on the parent and keeps the label's size fitted to it. A change of text, font,
// parent, scale or AutoSize goes to AdjustBounds, which measures the caption and passes the result
// to SetBounds. SetBounds repaints the old and the new place, but only when the rectangle really
// changes.
const ComponentClass& TLabel::StaticClass()
{
    static const ComponentClass labelClass{"TLabel", [](TComponent* owner) { return new TLabel(owner); }};
    return labelClass;
}

const ComponentClass& TLabel::Class() const
{
    return StaticClass();
}

const PropertyList& TLabel::PublishedProperties() const
{
    static const PropertyList list = TGraphicControl::PublishedProperties().With({
        Write<TLabel, bool>("AutoSize", &TLabel::SetAutoSize),
    });
    return list;
}

void TLabel::SetAutoSize(bool autoSize)
{
    if (autoSize_ == autoSize)
        return;
    autoSize_ = autoSize;
    AdjustBounds();
}

void TLabel::AdjustBounds()
{
    if (!autoSize_)
        return;
    TMeasuringCanvas measuring(Font());
    win::SIZE size = measuring.CaptionSize(Caption());
    // The height never falls below one line of text, even when the caption measures less.
    SetBounds(Left(), Top(), size.cx, std::max(static_cast<int>(size.cy), measuring.TextHeight()));
}

void TLabel::SetParent(TWinControl* parent)
{
    if (parent == Parent())
        return;
    // Runs while the old parent is still set, so that the place being left is repainted; the call
    // at the end does the same for the new parent.
    Invalidate();
    TGraphicControl::SetParent(parent);
    // The font may be the new parent's.
    AdjustBounds();
    Invalidate();
}

void TLabel::SetBounds(int left, int top, int width, int height)
{
    if (win::RECT{left, top, left + width, top + height} == BoundsRect())
        return;
    Invalidate();
    TGraphicControl::SetBounds(left, top, width, height);
    Invalidate();
}

void TLabel::ChangeScale(int multiplier, int divisor)
{
    TGraphicControl::ChangeScale(multiplier, divisor);
    // Comes after the base class has scaled, so that the measured size replaces the scaled one.
    AdjustBounds();
}

void TLabel::TextChanged()
{
    AdjustBounds();
    // Needed even after AdjustBounds: a new caption of the same size leaves the bounds alone, and
    // SetBounds then repaints nothing.
    Invalidate();
}

void TLabel::FontChanged()
{
    AdjustBounds();
    Invalidate();
}

void TLabel::Paint(TCanvas& canvas)
{
    win::RECT rect{0, 0, Width(), Height()};
    DrawCaption(canvas.Handle(), Caption(), rect, win::DT_LEFT | win::DT_SINGLELINE, Font().Color(), Enabled());
}

} // namespace velmora
