// The rectangle helpers of the graphics interface.
#include "platform/gdi/Geometry.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace win {

namespace {

// Does the rectangle arithmetic of the graphics interface. The functions check their pointers
// first and finish reading the sources before they write the destination, so the destination may
// be one of the sources. Moving and inflating go through SaturatedSum, which adds in 64 bits and
// clamps to the int range, while the combining functions rest on the same Overlap and IsEmpty that
// the graphics code uses.
int SaturatedSum(int value, std::int64_t delta)
{
    const std::int64_t sum = static_cast<std::int64_t>(value) + delta;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

} // namespace

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(RECT* destination, const RECT* source)
{
    if (!destination || !source)
        return FALSE;
    *destination = *source;
    return TRUE;
}

// Each edge saturates by itself, so a rectangle pushed against the limit shrinks: edges 10 and 5
// below INT_MAX, moved by 20, both end at INT_MAX and leave it empty.
BOOL OffsetRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    *rect = RECT{SaturatedSum(rect->left, dx), SaturatedSum(rect->top, dy), SaturatedSum(rect->right, dx),
                 SaturatedSum(rect->bottom, dy)};
    return TRUE;
}

// The amounts are negated in 64 bits because -INT_MIN does not fit an int. Negative amounts
// shrink, and the edges may cross: 10..20 inflated by -6 becomes 16..14, which counts as empty.
BOOL InflateRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    *rect = RECT{SaturatedSum(rect->left, -static_cast<std::int64_t>(dx)),
                 SaturatedSum(rect->top, -static_cast<std::int64_t>(dy)), SaturatedSum(rect->right, dx),
                 SaturatedSum(rect->bottom, dy)};
    return TRUE;
}

BOOL IntersectRect(RECT* destination, const RECT* first, const RECT* second)
{
    if (!destination || !first || !second)
        return FALSE;
    const RECT overlap = velmora::Overlap(*first, *second);
    if (velmora::IsEmpty(overlap)) {
        *destination = RECT{};
        return FALSE;
    }
    *destination = overlap;
    return TRUE;
}

BOOL UnionRect(RECT* destination, const RECT* first, const RECT* second)
{
    if (!destination || !first || !second)
        return FALSE;
    // Empty rectangles are set aside first, as their coordinates would stretch the result: (0, 0,
    // 0, 0) with (50, 50, 60, 60) would otherwise give (0, 0, 60, 60).
    const bool firstEmpty = velmora::IsEmpty(*first);
    const bool secondEmpty = velmora::IsEmpty(*second);
    if (firstEmpty && secondEmpty) {
        *destination = RECT{};
        return FALSE;
    }
    if (firstEmpty || secondEmpty) {
        *destination = firstEmpty ? *second : *first;
        return TRUE;
    }
    *destination = RECT{std::min(first->left, second->left), std::min(first->top, second->top),
                        std::max(first->right, second->right), std::max(first->bottom, second->bottom)};
    return TRUE;
}

BOOL SubtractRect(RECT* destination, const RECT* first, const RECT* second)
{
    if (!destination || !first || !second)
        return FALSE;
    RECT result = *first;
    RECT overlap;
    if (IntersectRect(&overlap, first, second)) {
        // The result must be a single rectangle, so a cut counts only if it spans a full side and
        // touches an edge. (0, 0, 10, 10) less (0, 0, 10, 4) gives (0, 4, 10, 10), but less (0, 4,
        // 10, 6) it stays whole, as two pieces would remain.
        const bool fullWidth = overlap.left == first->left && overlap.right == first->right;
        const bool fullHeight = overlap.top == first->top && overlap.bottom == first->bottom;
        if (fullWidth && fullHeight)
            result = RECT{};
        else if (fullWidth && overlap.top == first->top)
            result.top = overlap.bottom;
        else if (fullWidth && overlap.bottom == first->bottom)
            result.bottom = overlap.top;
        else if (fullHeight && overlap.left == first->left)
            result.left = overlap.right;
        else if (fullHeight && overlap.right == first->right)
            result.right = overlap.left;
    }
    *destination = result;
    // FALSE means that nothing is left, which is also the answer when the first rectangle was
    // empty from the start.
    return velmora::IsEmpty(result) ? FALSE : TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    if (!rect)
        return FALSE;
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL IsRectEmpty(const RECT* rect)
{
    return !rect || velmora::IsEmpty(*rect) ? TRUE : FALSE;
}

// The edges are compared, not the area, so two empty rectangles with different coordinates are
// unequal.
BOOL EqualRect(const RECT* first, const RECT* second)
{
    if (!first || !second)
        return FALSE;
    return *first == *second ? TRUE : FALSE;
}

} // namespace win
