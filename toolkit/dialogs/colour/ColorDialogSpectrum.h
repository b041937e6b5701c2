// The colour dialog's spectrum: every hue from left to right and every saturation from
// the top (full) to the bottom (grey), at the middle luminosity, in a sunken field. A
// cross marks the current hue and saturation; pressing and dragging the left mouse
// button moves it, and each move runs OnChange.
#pragma once

#include "toolkit/controls/DragTrackingControl.h"
#include "toolkit/dialogs/colour/HlsColor.h"

namespace velmora {

class TColorSpectrum : public TDragTrackingControl {
public:
    explicit TColorSpectrum(TComponent* owner);
    ~TColorSpectrum() override;

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();

    int Hue() const { return hue_; }
    int Sat() const { return sat_; }
    // Moves the cross; OnChange runs when it moved.
    void SetHueSat(int hue, int sat);

    // Where the cross of a hue and saturation stands, in client coordinates.
    win::POINT PointOf(int hue, int sat) const;

    TNotifyEvent OnChange;

protected:
    void Paint(TCanvas& canvas) override;
    void TrackTo(int x, int y) override;
    void Describe(WindowDetails& details) override;

private:
    win::RECT Field() const;
    void MakePicture(int width, int height);

    int hue_ = 0;
    int sat_ = 0;
    win::HBITMAP picture_{};
    win::SIZE pictureSize_{};
};

} // namespace velmora
