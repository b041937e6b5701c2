// Graphic controls repaint through their parent's window.
#include "toolkit/core/GraphicControl.h"

#include "toolkit/core/WinControl.h"

namespace velmora {

void TGraphicControl::Invalidate()
{
    TWinControl* parent = Parent();
    if (!parent || !parent->HandleAllocated())
        return;
    win::RECT bounds = BoundsRect();
    win::InvalidateRect(parent->ExistingHandle(), &bounds, win::TRUE);
}

} // namespace velmora
