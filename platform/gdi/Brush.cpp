// Brush construction.
#include "platform/gdi/Brush.h"

#include <algorithm>

namespace velmora {

Brush Brush::Solid(win::COLORREF color)
{
    Bitmap tile(1, 1);
    tile.Fill(PixelFromColor(color & 0x00FFFFFF));
    return Brush(Kind::Solid, color & 0x00FFFFFF, std::move(tile));
}

Brush Brush::Hollow()
{
    return Brush(Kind::Hollow, 0, Bitmap(1, 1));
}

Brush Brush::Pattern(const Bitmap& source)
{
    const int width = std::min(source.Width(), MaxTileSide);
    const int height = std::min(source.Height(), MaxTileSide);
    if (width == 0 || height == 0)
        return Hollow();
    Bitmap tile(width, height);
    for (int y = 0; y < height; ++y)
        std::copy_n(source.Row(y), width, tile.Row(y));
    return Brush(Kind::Pattern, 0, std::move(tile));
}

} // namespace velmora
