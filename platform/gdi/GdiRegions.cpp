// The Windows region and clipping functions.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"

#include <climits>

namespace win {

using velmora::FindDC;
using velmora::HandleValue;
using velmora::MakeHandle;
using velmora::Objects;
using velmora::Region;

namespace {

// Keeps regions in the shared object table and maintains the clip of each DC. The region functions
// look their handles up through FindRegion, work on the object in place and mostly answer with its
// Complexity. The clip functions store a region of their own in the DC's state, then call
// ClipChanged so that the DC takes note of it. An unknown handle gives ERROR, FALSE or a null
// handle, according to the function's return type.
std::shared_ptr<Region> FindRegion(HRGN region)
{
    return Objects().Get<Region>(HandleValue(region));
}

int Complexity(const Region& region)
{
    if (region.IsEmpty())
        return NULLREGION;
    return region.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Where a DC's program clip is unset, it allows everything.
Region ProgramClip(const velmora::DeviceContext& dc)
{
    if (dc.State().clip)
        return *dc.State().clip;
    // Half the int range is used so that the width still fits an int: 1073741823 + 1073741824 =
    // 2147483647.
    return Region(RECT{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2});
}

// The clip must be set before this call, as it is dereferenced. The answer describes the program's
// clip alone, not what remains of it on the target.
int ClipResult(velmora::DeviceContext& dc)
{
    dc.ClipChanged();
    return Complexity(*dc.State().clip);
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return MakeHandle<HRGN>(Objects().Add(std::make_shared<Region>(RECT{left, top, right, bottom})));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : HRGN{};
}

// The contents are replaced inside the existing object, so the handle stays the same.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    auto object = FindRegion(region);
    if (!object)
        return FALSE;
    *object = Region(RECT{left, top, right, bottom});
    return TRUE;
}

int CombineRgn(HRGN destination, HRGN first, HRGN second, int mode)
{
    auto target = FindRegion(destination);
    auto a = FindRegion(first);
    // A copy ignores the second handle; letting b stand for a allows that handle to be null
    // without failing the check below.
    auto b = mode == RGN_COPY ? a : FindRegion(second);
    if (!target || !a || !b)
        return ERROR;
    // The work is done on a copy, so the destination may also be one of the sources, and an
    // unknown mode leaves it untouched.
    Region result = *a;
    switch (mode) {
    case RGN_AND:
        result.Intersect(*b);
        break;
    case RGN_OR:
        result.Add(*b);
        break;
    case RGN_XOR:
        result.Xor(*b);
        break;
    case RGN_DIFF:
        result.Subtract(*b);
        break;
    case RGN_COPY:
        break;
    default:
        return ERROR;
    }
    *target = std::move(result);
    return Complexity(*target);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    auto object = FindRegion(region);
    if (!object)
        return ERROR;
    object->Offset(dx, dy);
    return Complexity(*object);
}

int GetRgnBox(HRGN region, RECT* box)
{
    auto object = FindRegion(region);
    if (!object || !box)
        return ERROR;
    *box = object->Bounds();
    return Complexity(*object);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    auto object = FindRegion(region);
    return object && object->Contains(POINT{x, y}) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    auto object = FindRegion(region);
    return object && rect && object->Intersects(*rect) ? TRUE : FALSE;
}

// Unknown handles never compare equal, not even to themselves.
BOOL EqualRgn(HRGN first, HRGN second)
{
    auto a = FindRegion(first);
    auto b = FindRegion(second);
    return a && b && a->SameArea(*b) ? TRUE : FALSE;
}

// The region is copied; a null region removes the program's clip.
int SelectClipRgn(HDC dc, HRGN region)
{
    auto context = FindDC(dc);
    if (!context)
        return ERROR;
    // Only the null handle removes the clip; any other handle without a region is an error and
    // leaves the clip alone. This branch cannot end in ClipResult, which needs a clip to measure.
    if (region == HRGN{}) {
        context->MutableState().clip.reset();
        context->ClipChanged();
        return SIMPLEREGION;
    }
    auto object = FindRegion(region);
    if (!object)
        return ERROR;
    // Because the DC has its own copy, a later SetRectRgn or OffsetRgn on the handle does not move
    // the clip.
    context->MutableState().clip = *object;
    return ClipResult(*context);
}

// The rectangle comes in logical coordinates and is converted by ToDevice, while SelectClipRgn
// takes its region unconverted.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    auto context = FindDC(dc);
    if (!context)
        return ERROR;
    Region clip = ProgramClip(*context);
    clip.Intersect(context->ToDevice(RECT{left, top, right, bottom}));
    context->MutableState().clip = std::move(clip);
    return ClipResult(*context);
}

// With no clip set, cutting a small rectangle out of the all-covering one leaves a region with a
// hole, which answers COMPLEXREGION.
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    auto context = FindDC(dc);
    if (!context)
        return ERROR;
    Region clip = ProgramClip(*context);
    clip.Subtract(context->ToDevice(RECT{left, top, right, bottom}));
    context->MutableState().clip = std::move(clip);
    return ClipResult(*context);
}

int GetClipBox(HDC dc, RECT* box)
{
    auto context = FindDC(dc);
    if (!context)
        return ERROR;
    return context->ClipBox(box);
}

BOOL PtVisible(HDC dc, int x, int y)
{
    auto context = FindDC(dc);
    return context && context->IsVisible(POINT{x, y}) ? TRUE : FALSE;
}

BOOL RectVisible(HDC dc, const RECT* rect)
{
    auto context = FindDC(dc);
    if (!context || !rect)
        return FALSE;
    RECT box;
    // Only the answer matters here; the box itself is not used.
    if (context->ClipBox(&box) == NULLREGION)
        return FALSE;
    for (const RECT& part : context->EffectiveClip()) {
        RECT device = context->ToDevice(*rect);
        // The parts of the effective clip are offset by the device origin, so the rectangle needs
        // the same shift before they can be compared.
        OffsetRect(&device, context->DeviceOrigin().x, context->DeviceOrigin().y);
        RECT overlap;
        // Sharing only an edge does not count: a rectangle ending at 10 and a part starting at 10
        // have no column in common.
        if (IntersectRect(&overlap, &device, &part))
            return TRUE;
    }
    return FALSE;
}

} // namespace win
