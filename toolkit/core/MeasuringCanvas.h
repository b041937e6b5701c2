// A memory device context with a control's font selected, for measuring text outside
// painting (a label sizing itself, a radio group placing its items).
#pragma once

#include "toolkit/core/Font.h"

#include "platform/gdi/Geometry.h"

#include <string_view>

namespace velmora {

class TMeasuringCanvas {
public:
    // The font must outlive the canvas. Throws FontNotFoundError for a missing face.
    explicit TMeasuringCanvas(const TFont& font);
    ~TMeasuringCanvas();
    TMeasuringCanvas(const TMeasuringCanvas&) = delete;
    TMeasuringCanvas& operator=(const TMeasuringCanvas&) = delete;

    win::HDC Handle() const { return dc_; }
    // The size a caption takes, "&" prefixes counted as they are drawn.
    win::SIZE CaptionSize(std::string_view caption) const;
    // The height of "0": the text height that layouts are designed for.
    int TextHeight() const;

private:
    win::HDC dc_;
};

} // namespace velmora
