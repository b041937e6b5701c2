// A font realized at one size and weight: its metrics and one rendered glyph for each of
// the 256 Windows-1252 codes. Glyphs are one bit a pixel (fonts draw crisp, as on
// Windows 3.1) and made once, when the font is realized.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

struct Glyph {
    int advance = 0;
    // Offset of the image from the pen position: columns to the right, rows above the
    // baseline.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // width x height, row by row; 1 where the glyph has ink.
    std::vector<std::uint8_t> ink;
};

class Font {
public:
    Font(std::string faceName, const win::TEXTMETRIC& metrics, std::array<Glyph, 256> glyphs, bool underline,
         bool strikeOut)
        : faceName_(std::move(faceName)),
          metrics_(metrics),
          glyphs_(std::move(glyphs)),
          underline_(underline),
          strikeOut_(strikeOut)
    {}

    const std::string& FaceName() const { return faceName_; }
    const win::TEXTMETRIC& Metrics() const { return metrics_; }
    const Glyph& GlyphOf(unsigned char code) const { return glyphs_[code]; }
    int Advance(unsigned char code) const { return glyphs_[code].advance; }
    bool Underline() const { return underline_; }
    bool StrikeOut() const { return strikeOut_; }

private:
    std::string faceName_;
    win::TEXTMETRIC metrics_;
    std::array<Glyph, 256> glyphs_;
    bool underline_;
    bool strikeOut_;
};

} // namespace velmora
