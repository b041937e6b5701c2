// The Windows functions that read and change a DC's attributes and coordinates.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"

namespace win {

using velmora::DeviceContext;
using velmora::FindDC;

namespace {

// Sets one attribute and answers the old value, or `failure` for an unknown DC.
template <typename Value>
Value Exchange(HDC dc, Value DeviceContext::Attributes::*member, Value value, Value failure)
{
    auto context = FindDC(dc);
    if (!context)
        return failure;
    Value& slot = context->MutableState().*member;
    const Value previous = slot;
    slot = value;
    return previous;
}

// The read-only twin of Exchange. Each getter passes the same `failure` value as its setter, so an
// unknown DC looks alike from both.
template <typename Value>
Value Read(HDC dc, Value DeviceContext::Attributes::*member, Value failure)
{
    auto context = FindDC(dc);
    return context ? context->State().*member : failure;
}

// Exchange for the brush, viewport and window origins, which answer success and hand the old point
// out through an optional pointer. ClipChanged comes after the new origin is stored, so the DC
// reacts to the new value and not the old one.
BOOL ExchangeOrigin(HDC dc, POINT DeviceContext::Attributes::*member, POINT value, POINT* previous)
{
    auto context = FindDC(dc);
    if (!context)
        return FALSE;
    POINT& slot = context->MutableState().*member;
    if (previous)
        *previous = slot;
    slot = value;
    context->ClipChanged();
    return TRUE;
}

BOOL ReadOrigin(HDC dc, POINT DeviceContext::Attributes::*member, POINT* origin)
{
    auto context = FindDC(dc);
    if (!context || !origin)
        return FALSE;
    *origin = context->State().*member;
    return TRUE;
}

} // namespace

// The mask clears the top byte, so 0x02112233 is stored as 0x00112233. A colour set this way
// cannot equal CLR_INVALID, which stays free to mean an unknown DC.
COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return Exchange(dc, &DeviceContext::Attributes::textColor, color & 0x00FFFFFF, CLR_INVALID);
}

COLORREF GetTextColor(HDC dc)
{
    return Read(dc, &DeviceContext::Attributes::textColor, CLR_INVALID);
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return Exchange(dc, &DeviceContext::Attributes::backgroundColor, color & 0x00FFFFFF, CLR_INVALID);
}

COLORREF GetBkColor(HDC dc)
{
    return Read(dc, &DeviceContext::Attributes::backgroundColor, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode)
{
    // Refusing other modes keeps 0 from being set, so an answer of 0 can stand for failure.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return Exchange(dc, &DeviceContext::Attributes::backgroundMode, mode, 0);
}

int GetBkMode(HDC dc)
{
    return Read(dc, &DeviceContext::Attributes::backgroundMode, 0);
}

int SetROP2(HDC dc, int mode)
{
    // The modes form an unbroken range, so two comparisons cover them; 0 lies below it and serves
    // as the failure value.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return Exchange(dc, &DeviceContext::Attributes::rop2, mode, 0);
}

int GetROP2(HDC dc)
{
    return Read(dc, &DeviceContext::Attributes::rop2, 0);
}

// 0 is a real alignment (left, top, current position not updated), so failure is 0xFFFF instead.
// It is written as a UINT because Exchange deduces one Value type from the member and both
// arguments, and a plain int literal would not match.
UINT SetTextAlign(HDC dc, UINT align)
{
    return Exchange(dc, &DeviceContext::Attributes::textAlign, align, UINT{0xFFFF});
}

UINT GetTextAlign(HDC dc)
{
    return Read(dc, &DeviceContext::Attributes::textAlign, UINT{0xFFFF});
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous)
{
    return ExchangeOrigin(dc, &DeviceContext::Attributes::brushOrigin, POINT{x, y}, previous);
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous)
{
    return ExchangeOrigin(dc, &DeviceContext::Attributes::viewportOrigin, POINT{x, y}, previous);
}

BOOL GetViewportOrgEx(HDC dc, POINT* origin)
{
    return ReadOrigin(dc, &DeviceContext::Attributes::viewportOrigin, origin);
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous)
{
    POINT origin;
    // A read followed by a set: from (10, 20) an offset of (-3, 5) stores (7, 25), and `previous`
    // receives (10, 20). An unknown DC fails at the read and leaves `previous` untouched.
    if (!GetViewportOrgEx(dc, &origin))
        return FALSE;
    return SetViewportOrgEx(dc, origin.x + dx, origin.y + dy, previous);
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous)
{
    return ExchangeOrigin(dc, &DeviceContext::Attributes::windowOrigin, POINT{x, y}, previous);
}

BOOL GetWindowOrgEx(HDC dc, POINT* origin)
{
    return ReadOrigin(dc, &DeviceContext::Attributes::windowOrigin, origin);
}

int SaveDC(HDC dc)
{
    auto context = FindDC(dc);
    return context ? context->Save() : 0;
}

BOOL RestoreDC(HDC dc, int savedState)
{
    auto context = FindDC(dc);
    return context && context->Restore(savedState) ? TRUE : FALSE;
}

// Packs the old position with x in the low word and y in the high word: (3, 5) gives 0x00050003.
// Each coordinate keeps only its low 16 bits, and an old position of (0, 0) gives the same 0 as a
// failure; MoveToEx tells the two apart.
DWORD MoveTo(HDC dc, int x, int y)
{
    POINT previous;
    if (!MoveToEx(dc, x, y, &previous))
        return 0;
    return MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y));
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    auto context = FindDC(dc);
    if (!context)
        return FALSE;
    if (previous)
        *previous = context->State().position;
    context->MutableState().position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position)
{
    auto context = FindDC(dc);
    if (!context || !position)
        return FALSE;
    *position = context->State().position;
    return TRUE;
}

} // namespace win
