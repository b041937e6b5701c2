// The colour dialog's luminosity bar: the current hue and saturation from white at the
// top to black at the bottom, in a sunken field, with a black arrow beside it pointing
// at the current luminosity. Pressing and dragging the left mouse button anywhere on the
// control moves the arrow; each move runs OnChange.
#pragma once

#include "toolkit/controls/DragTrackingControl.h"
#include "toolkit/dialogs/colour/HlsColor.h"

namespace velmora {

class TLuminosityBar : public TDragTrackingControl {
public:
    explicit TLuminosityBar(TComponent* owner);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();

    // The hue and saturation the bar shows; they run no event.
    void SetHueSat(int hue, int sat);
    int Lum() const { return lum_; }
    // Moves the arrow; OnChange runs when it moved.
    void SetLum(int lum);

    // The row of the client area that shows a luminosity.
    int RowOf(int lum) const;

    TNotifyEvent OnChange;

protected:
    void Paint(TCanvas& canvas) override;
    void TrackTo(int x, int y) override;
    void Describe(WindowDetails& details) override;

private:
    // The bar's sunken field, left of the arrow's column.
    win::RECT Field() const;

    int hue_ = 0;
    int sat_ = 0;
    int lum_ = 0;
};

} // namespace velmora
