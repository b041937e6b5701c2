// The base of controls that follow the left mouse button: a press captures the pointer
// and goes to the point, dragging follows it, and the release goes there a last time and
// lets the pointer go. The colour dialog's spectrum and luminosity bar are of this kind.
#pragma once

#include "toolkit/core/WinControl.h"

namespace velmora {

class TDragTrackingControl : public TWinControl {
public:
    explicit TDragTrackingControl(TComponent* owner) : TWinControl(owner) {}

protected:
    // Moves the control's value to what a point in client coordinates shows.
    virtual void TrackTo(int x, int y) = 0;

    void MouseDown(TMouseButton button, unsigned shift, int x, int y) override;
    void MouseMove(unsigned shift, int x, int y) override;
    void MouseUp(TMouseButton button, unsigned shift, int x, int y) override;

private:
    bool tracking_ = false;
};

} // namespace velmora
