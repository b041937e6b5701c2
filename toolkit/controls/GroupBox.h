// The group box: a container drawn as an etched frame with its caption on the frame's
// top line. The frame's top runs through the middle of the caption's height, with or
// without a caption.
#pragma once

#include "toolkit/core/WinControl.h"

namespace velmora {

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner) : TWinControl(owner) {}

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();

    // Where the caption starts, from the left edge.
    static constexpr int CaptionIndent = 8;

protected:
    void Paint(TCanvas& canvas) override;
    // The height of a line of text in the control's font.
    int CaptionHeight() const;
};

} // namespace velmora
