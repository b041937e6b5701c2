// The colour dialog's "Color|Solid" box: on the left the current colour, on the right
// the solid colour nearest to it among the sixteen colours a VGA shows. A click on the
// right half runs OnSolidClick (the dialog then takes the solid colour).
#pragma once

#include "toolkit/core/WinControl.h"

namespace velmora {

// The nearest of the sixteen VGA colours (the default palette without its four extras).
win::COLORREF NearestSolidColor(win::COLORREF color);

class TColorSample : public TWinControl {
public:
    explicit TColorSample(TComponent* owner);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();

    win::COLORREF SampleColor() const { return color_; }
    void SetSampleColor(win::COLORREF color);
    win::COLORREF SolidColor() const { return NearestSolidColor(color_); }

    TNotifyEvent OnSolidClick;

protected:
    void Paint(TCanvas& canvas) override;
    void MouseDown(TMouseButton button, unsigned shift, int x, int y) override;
    void Describe(WindowDetails& details) override;

private:
    win::COLORREF color_ = 0;
};

} // namespace velmora
