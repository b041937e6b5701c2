// The group box's frame and caption.
#include "toolkit/controls/GroupBox.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"
#include "toolkit/core/MeasuringCanvas.h"

namespace velmora {

// Draws a container's frame and cuts the caption into its top line. A paint measures the caption,
// etches the frame from half a text line down, blanks the stretch behind the caption and writes
// the text over it. Sizes are measured on each paint and nothing is cached, so a new font needs no
// bookkeeping here.
const ComponentClass& TGroupBox::StaticClass()
{
    static const ComponentClass groupBoxClass{"TGroupBox", [](TComponent* owner) { return new TGroupBox(owner); }};
    return groupBoxClass;
}

const ComponentClass& TGroupBox::Class() const
{
    return StaticClass();
}

int TGroupBox::CaptionHeight() const
{
    return TMeasuringCanvas(Font()).TextHeight();
}

void TGroupBox::Paint(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    win::SIZE caption = CaptionExtent(dc, Caption());
    int lineHeight = CaptionHeight();
    DrawEtchedFrame(dc, {0, lineHeight / 2, Width(), Height()});
    if (Caption().empty())
        return;
    // The frame's line stops a pixel short of the caption on either side.
    win::RECT behind{CaptionIndent - 1, 0, CaptionIndent + caption.cx + 1, lineHeight};
    // Has to come after the frame, whose line it covers, and before the text, which it would wipe
    // out.
    FillColor(dc, behind, Color());
    win::RECT text{CaptionIndent, 0, CaptionIndent + caption.cx, lineHeight};
    DrawCaption(dc, Caption(), text, win::DT_LEFT | win::DT_SINGLELINE | win::DT_NOCLIP, Font().Color(), Enabled());
}

} // namespace velmora
