// Controls without a window of their own (the label): they draw on their parent's
// canvas when the parent paints, and take no focus.
#pragma once

#include "toolkit/core/Control.h"

namespace velmora {

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner) : TControl(owner) {}

    // Draws the control; the canvas's origin is the control's top-left corner and its
    // clip is the control's rectangle.
    virtual void Paint(TCanvas& canvas) = 0;
    void Invalidate() override;
};

} // namespace velmora
