// The Windows functions that make, select and delete graphics objects.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace win {

using velmora::Bitmap;
using velmora::Brush;
using velmora::DeviceContext;
using velmora::FindDC;
using velmora::HandleValue;
using velmora::LogicalFont;
using velmora::MakeHandle;
using velmora::ObjectKind;
using velmora::Objects;
using velmora::Pen;

namespace {

// Makes, selects and deletes graphics objects, which live in the one table behind Objects() while
// programs hold only their numbers as typed handles. Creation functions build a shared object,
// pass it through AddObject and return the new number, or a null handle when the request is
// refused. Pens, brushes and fonts are selected by Swap, which replaces one slot in the DC's
// attributes and returns the handle that was there. Bitmaps take a longer path: they become the
// DC's target, and the table records which DC holds them. DeleteObject checks that record and
// DeleteDC clears it, so the two must stay in step.
template <typename Handle, typename Object>
Handle AddObject(std::shared_ptr<Object> object)
{
    return MakeHandle<Handle>(Objects().Add(std::move(object)));
}

// Bitmaps that cannot be made (too large, or memory is short) give a null handle, as
// on Windows.
HBITMAP AddBitmap(int width, int height)
{
    // Only these two exceptions turn into a null handle; any other passes on to the caller.
    try {
        return AddObject<HBITMAP>(std::make_shared<Bitmap>(width, height));
    } catch (const std::length_error&) {
        return HBITMAP{};
    } catch (const std::bad_alloc&) {
        return HBITMAP{};
    }
}

// Nothing gives the length of the source, so the caller must supply every row in full. Any depth
// other than 32 is read as monochrome, which holds because CreateBitmap lets through only 1 and
// 32.
void LoadBits(Bitmap& bitmap, UINT bitsPerPixel, const void* bits)
{
    const auto* bytes = static_cast<const BYTE*>(bits);
    for (int y = 0; y < bitmap.Height(); ++y) {
        velmora::Pixel* row = bitmap.Row(y);
        if (bitsPerPixel == 32) {
            std::memcpy(row, bytes + static_cast<std::size_t>(y) * bitmap.Width() * 4,
                        static_cast<std::size_t>(bitmap.Width()) * 4);
            // The top byte of each source pixel is cleared, so that both depths store pixels with
            // only the low 24 bits in use.
            for (int x = 0; x < bitmap.Width(); ++x)
                row[x] &= 0x00FFFFFF;
            continue;
        }
        // Monochrome rows are padded to 16 bits; a set bit is white.
        const std::size_t stride = (static_cast<std::size_t>(bitmap.Width()) + 15) / 16 * 2;
        // A width of 17 gives a stride of (17 + 15) / 16 * 2 = 4 bytes, so row 2 starts at byte 8.
        const BYTE* source = bytes + static_cast<std::size_t>(y) * stride;
        // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 with the mask
        // 0x80 >> 2 = 0x20.
        for (int x = 0; x < bitmap.Width(); ++x)
            row[x] = (source[x / 8] & (0x80 >> (x % 8))) ? 0x00FFFFFF : 0;
    }
}

// The member pointer picks the slot, so one body serves pens, brushes and fonts. The new object is
// looked up first; a handle with no object of this type leaves the DC as it was and gives a null
// handle.
template <typename Object, typename Handle>
Handle Swap(DeviceContext& dc, velmora::Selected<Object> DeviceContext::Attributes::*member, Handle handle)
{
    auto selected = Objects().GetSelected<Object>(HandleValue(handle));
    if (!selected.object)
        return Handle{};
    auto& slot = dc.MutableState().*member;
    // The slot is a reference into the DC's state, so the old handle must be read before the
    // assignment below overwrites it.
    const Handle previous = MakeHandle<Handle>(slot.handle);
    slot = std::move(selected);
    return previous;
}

} // namespace

// The reference DC is only checked for existence, and a null one is accepted. Nothing is copied
// from it: the new DC starts with the stock bitmap and the default attributes.
HDC CreateCompatibleDC(HDC reference)
{
    if (reference != HDC{} && !FindDC(reference))
        return HDC{};
    auto& objects = Objects();
    auto dc = std::make_shared<DeviceContext>(
        DeviceContext::Kind::Memory, objects.GetSelected<Bitmap>(objects.StockBitmap()), objects.DefaultAttributes());
    return AddObject<HDC>(std::move(dc));
}

BOOL DeleteDC(HDC dc)
{
    auto context = FindDC(dc);
    if (!context)
        return FALSE;
    // The bitmap is released before the DC goes. Otherwise it would stay marked as held by a DC
    // that no longer exists, and could be neither deleted nor selected elsewhere.
    Objects().MarkSelected(context->Target().handle, 0);
    return Objects().Remove(HandleValue(dc)) ? TRUE : FALSE;
}

// The resolution is the size of the target bitmap, so a new memory DC answers 1 by 1 until a
// larger bitmap is selected.
int GetDeviceCaps(HDC dc, int index)
{
    auto context = FindDC(dc);
    if (!context)
        return 0;
    switch (index) {
    case HORZRES:
        return context->Target().object->Width();
    case VERTRES:
        return context->Target().object->Height();
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    // Windows answers -1 here for devices with more than 8 bits per pixel.
    case NUMCOLORS:
        return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

// The depth only says how to read the bits: both depths are stored as the same 32-bit pixels, and
// GetObject reports 32 for either.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32))
        return HBITMAP{};
    const HBITMAP handle = AddBitmap(width, height);
    if (handle != HBITMAP{} && bits)
        LoadBits(*Objects().Get<Bitmap>(HandleValue(handle)), bitsPerPixel, bits);
    return handle;
}

// The DC only has to exist; its own bitmap does not affect the result.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (!FindDC(dc))
        return HBITMAP{};
    return AddBitmap(width, height);
}

// With a null record the answer is the size a caller must provide. In the filled record bmBits
// points at the bitmap's own pixels, not a copy, so it must not be used after the bitmap is gone.
// A bitmap 10 pixels wide reports 40 bytes per row.
int GetObject(HBITMAP bitmap, int size, BITMAP* info)
{
    auto object = Objects().Get<Bitmap>(HandleValue(bitmap));
    if (!object)
        return 0;
    if (!info)
        return static_cast<int>(sizeof(BITMAP));
    // The cast keeps the comparison signed; without it a negative size would convert to a huge
    // unsigned value and pass.
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    *info = BITMAP{0, object->Width(), object->Height(), object->Width() * 4, 1, 32, object->Pixels().data()};
    return static_cast<int>(sizeof(BITMAP));
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // The range test relies on the pen styles being numbered without gaps from 0 to 6.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return HPEN{};
    return AddObject<HPEN>(std::make_shared<Pen>(style, width, color));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return AddObject<HBRUSH>(std::make_shared<Brush>(Brush::Solid(color)));
}

HBRUSH CreatePatternBrush(HBITMAP pattern)
{
    auto bitmap = Objects().Get<Bitmap>(HandleValue(pattern));
    // A bitmap without pixels leaves nothing to repeat, so it is refused like an unknown handle.
    if (!bitmap || bitmap->Width() == 0 || bitmap->Height() == 0)
        return HBRUSH{};
    return AddObject<HBRUSH>(std::make_shared<Brush>(Brush::Pattern(*bitmap)));
}

// BS_HOLLOW has the same value as BS_NULL and so needs no case of its own. For a pattern, a handle
// value that names no bitmap is turned away by CreatePatternBrush.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return HBRUSH{};
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        return AddObject<HBRUSH>(std::make_shared<Brush>(Brush::Hollow()));
    case BS_PATTERN:
        return CreatePatternBrush(MakeHandle<HBITMAP>(brush->lbHatch));
    default:
        return HBRUSH{};
    }
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                 const char* faceName)
{
    LOGFONT font{height,    width,   escapement,   orientation,   weight,  italic,         underline,
                 strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily, {}};
    // The record's name starts as all zeros and at most 31 characters are copied, so a longer name
    // is cut and still ends in a zero.
    if (faceName)
        std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font)
        return HFONT{};
    // The caller's record is const and its name may fill all 32 characters, so the terminator is
    // set in a copy.
    LOGFONT request = *font;
    request.lfFaceName[LF_FACESIZE - 1] = '\0';
    auto object = std::make_shared<LogicalFont>(request);
    // Realizing before the object enters the table means that a missing face throws
    // FontNotFoundError out of this function and no handle is used up.
    object->Realized();
    return AddObject<HFONT>(std::move(object));
}

HGDIOBJ GetStockObject(int index)
{
    return MakeHandle<HGDIOBJ>(Objects().Stock(index));
}

// The kind is checked so that an index of another stock object, such as 4 for BLACK_BRUSH, gives a
// null handle and not a brush posing as a pen.
HPEN GetStockPen(int index)
{
    const std::uint16_t handle = Objects().Stock(index);
    return Objects().KindOfHandle(handle) == ObjectKind::Pen ? MakeHandle<HPEN>(handle) : HPEN{};
}

HBRUSH GetStockBrush(int index)
{
    const std::uint16_t handle = Objects().Stock(index);
    return Objects().KindOfHandle(handle) == ObjectKind::Brush ? MakeHandle<HBRUSH>(handle) : HBRUSH{};
}

HFONT GetStockFont(int index)
{
    const std::uint16_t handle = Objects().Stock(index);
    return Objects().KindOfHandle(handle) == ObjectKind::Font ? MakeHandle<HFONT>(handle) : HFONT{};
}

HPEN SelectObject(HDC dc, HPEN pen)
{
    auto context = FindDC(dc);
    return context ? Swap<Pen>(*context, &DeviceContext::Attributes::pen, pen) : HPEN{};
}

HBRUSH SelectObject(HDC dc, HBRUSH brush)
{
    auto context = FindDC(dc);
    return context ? Swap<Brush>(*context, &DeviceContext::Attributes::brush, brush) : HBRUSH{};
}

HFONT SelectObject(HDC dc, HFONT font)
{
    auto context = FindDC(dc);
    return context ? Swap<LogicalFont>(*context, &DeviceContext::Attributes::font, font) : HFONT{};
}

// A bitmap goes into one memory DC at a time; the stock 1 x 1 bitmap into any number.
HBITMAP SelectObject(HDC dc, HBITMAP bitmap)
{
    auto context = FindDC(dc);
    if (!context || context->GetKind() != DeviceContext::Kind::Memory)
        return HBITMAP{};
    auto& objects = Objects();
    auto selected = objects.GetSelected<Bitmap>(HandleValue(bitmap));
    if (!selected.object)
        return HBITMAP{};
    // A bitmap already held by this same DC passes, so selecting it again succeeds and returns its
    // own handle.
    const std::uint16_t owner = objects.SelectedInto(selected.handle);
    if (owner != 0 && owner != HandleValue(dc))
        return HBITMAP{};
    const HBITMAP previous = MakeHandle<HBITMAP>(context->Target().handle);
    // The old mark is cleared before the new one is set. When both are the same bitmap, the
    // reverse order would leave it unmarked while still selected.
    objects.MarkSelected(context->Target().handle, 0);
    objects.MarkSelected(selected.handle, HandleValue(dc));
    // The move comes last because the lines above still need the handle in selected.
    context->SetTarget(std::move(selected));
    return previous;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    const std::uint16_t handle = HandleValue(object);
    switch (Objects().KindOfHandle(handle)) {
    case ObjectKind::Pen:
        return ToGdiObject(SelectObject(dc, MakeHandle<HPEN>(handle)));
    case ObjectKind::Brush:
        return ToGdiObject(SelectObject(dc, MakeHandle<HBRUSH>(handle)));
    case ObjectKind::Font:
        return ToGdiObject(SelectObject(dc, MakeHandle<HFONT>(handle)));
    case ObjectKind::Bitmap:
        return ToGdiObject(SelectObject(dc, MakeHandle<HBITMAP>(handle)));
    // A region becomes the clip, and the result is a region code such as SIMPLEREGION (2), not a
    // previous handle to select back. ERROR is 0 and so reads as the null handle.
    case ObjectKind::Region:
        return MakeHandle<HGDIOBJ>(static_cast<std::uint16_t>(SelectClipRgn(dc, MakeHandle<HRGN>(handle))));
    default:
        return HGDIOBJ{};
    }
}

BOOL DeleteObject(HGDIOBJ object)
{
    const std::uint16_t handle = HandleValue(object);
    const ObjectKind kind = Objects().KindOfHandle(handle);
    // DCs are refused here because DeleteDC must also release their bitmap.
    if (kind == ObjectKind::None || kind == ObjectKind::DeviceContext)
        return FALSE;
    if (kind == ObjectKind::Bitmap && Objects().SelectedInto(handle) != 0)
        return FALSE;
    // Deleting a stock object reports success but leaves it in the table, since the whole program
    // shares it.
    if (Objects().IsStock(handle))
        return TRUE;
    return Objects().Remove(handle) ? TRUE : FALSE;
}

BOOL DeleteObject(HPEN pen)
{
    return DeleteObject(ToGdiObject(pen));
}
BOOL DeleteObject(HBRUSH brush)
{
    return DeleteObject(ToGdiObject(brush));
}
BOOL DeleteObject(HFONT font)
{
    return DeleteObject(ToGdiObject(font));
}
BOOL DeleteObject(HBITMAP bitmap)
{
    return DeleteObject(ToGdiObject(bitmap));
}
BOOL DeleteObject(HRGN region)
{
    return DeleteObject(ToGdiObject(region));
}

} // namespace win
