// Measuring in a font on a memory device context.
#include "toolkit/core/MeasuringCanvas.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"

namespace velmora {

TMeasuringCanvas::TMeasuringCanvas(const TFont& font) : dc_(win::CreateCompatibleDC(win::HDC{}))
{
    // Handle() throws for a missing face, and a destructor does not run for an object whose
    // constructor threw, so the DC must be deleted here.
    try {
        win::SelectObject(dc_, font.Handle());
    } catch (...) {
        win::DeleteDC(dc_);
        throw;
    }
}

TMeasuringCanvas::~TMeasuringCanvas()
{
    win::DeleteDC(dc_);
}

win::SIZE TMeasuringCanvas::CaptionSize(std::string_view caption) const
{
    return CaptionExtent(dc_, caption);
}

int TMeasuringCanvas::TextHeight() const
{
    win::SIZE size{};
    // One character is enough, since cy depends on the selected font.
    win::GetTextExtentPoint(dc_, "0", 1, &size);
    return size.cy;
}

} // namespace velmora
