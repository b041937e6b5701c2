// Points, sizes and rectangles as the Windows graphics interface uses them, with the
// rectangle helpers. A RECT covers columns left..right-1 and rows top..bottom-1.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <algorithm>

namespace win {

struct POINT {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
    friend constexpr bool operator==(const SIZE&, const SIZE&) = default;
};

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend constexpr bool operator==(const RECT&, const RECT&) = default;
};

// Each helper does nothing and answers FALSE for a null pointer, as a careless caller
// must not crash the session. Sums that leave the int range saturate.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* destination, const RECT* source);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
// The overlap of two rectangles; an empty result is set to (0, 0, 0, 0) and gives FALSE.
BOOL IntersectRect(RECT* destination, const RECT* first, const RECT* second);
// The smallest rectangle holding both; an empty rectangle adds nothing.
BOOL UnionRect(RECT* destination, const RECT* first, const RECT* second);
// The first rectangle less the second where the second cuts a whole side off it.
BOOL SubtractRect(RECT* destination, const RECT* first, const RECT* second);
BOOL PtInRect(const RECT* rect, POINT point);
// Empty when right <= left or bottom <= top.
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* first, const RECT* second);

} // namespace win

namespace velmora {

// The value forms the graphics code itself works with.
constexpr bool IsEmpty(const win::RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// The common part of two rectangles; empty (by IsEmpty) when they do not meet.
constexpr win::RECT Overlap(const win::RECT& a, const win::RECT& b)
{
    return win::RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
}

} // namespace velmora
