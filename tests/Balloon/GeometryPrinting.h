// How the tests print points, sizes and rectangles in their failure messages.
#pragma once

#include "platform/gdi/Geometry.h"

#include <ostream>

namespace win {

inline void PrintTo(const RECT& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ")";
}
inline void PrintTo(const POINT& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}
inline void PrintTo(const SIZE& size, std::ostream* out)
{
    *out << size.cx << " x " << size.cy;
}

} // namespace win
