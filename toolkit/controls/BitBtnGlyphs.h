// The 18 x 18 glyphs of the bitmap buttons: the green tick of OK and the red cross of
// Cancel, kept as pixel-art tables and made into bitmaps when drawn.
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace velmora {

enum class TButtonGlyph { None, Tick, Cross };

inline constexpr int ButtonGlyphSize = 18;

// Draws the glyph with its top-left corner at (x, y). Its transparent pixels leave what
// lies beneath; a disabled glyph is drawn embossed in the shadow and highlight colours.
void DrawButtonGlyph(win::HDC dc, TButtonGlyph glyph, int x, int y, bool enabled);

} // namespace velmora
