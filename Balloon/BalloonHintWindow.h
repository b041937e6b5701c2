// The hint window in the shape of a speech balloon. It sizes itself to its text, opens
// beside the mouse pointer on the side the settings ask for (flipping at the screen's
// edges), paints the balloon with its dithered shadow over the screen beneath, and arms
// the hook that dismisses it.
#pragma once

#include "Balloon/BalloonGeometry.h"
#include "Balloon/BalloonSettings.h"
#include "toolkit/core/HintWindow.h"

#include <string_view>

namespace velmora {

class TBalloonHintWindow : public THintWindow {
public:
    explicit TBalloonHintWindow(TComponent* owner) : THintWindow(owner) {}
    // A window destroyed while it shows gets no hide notification: its hook goes here.
    ~TBalloonHintWindow() override;

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();

    // The side of the pointer the window was last shown on, which the tail follows; it
    // differs from BalloonSettings.Position where the balloon was flipped at an edge.
    TBalloonPosition ShownPosition() const { return shownPosition_; }

    // The rectangle the toolkit computed is ignored, position and size alike.
    void ActivateHint(win::RECT rect, std::string_view text) override;

    void WndProc(TMessage& message) override;

    // Width and height from the caption, within the width limit beside the pointer; the
    // position stays.
    void SizeBalloon();

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint(TCanvas& canvas) override;

private:
    TBalloonPosition shownPosition_ = bpAboveLeft;
};

// The geometry for the window's client area, its shown position and the shadow depth.
BalloonGeometry CalcBalloonGeometry(const TBalloonHintWindow& window);

} // namespace velmora
