// The Windows functions on icons and cursors, and the focus rectangle.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "platform/user/Cursors.h"
#include "platform/user/WinUser.h"
#include "platform/user/internal/IconTable.h"

#include <array>
#include <cstdint>

namespace velmora {
namespace {

// Pairs a numeric cursor id with the shape it stands for. LoadCursor searches by id, while ShapeOf
// goes by position in the table.
struct StockCursor {
    int id;
    CursorShape shape;
};

// The order matters: a handle is an entry's index plus 1, so moving an entry changes what its
// handle means. IDC_WAIT, the third entry, loads as handle 3, and ShapeOf(3) gives Wait. The arrow
// has to stay first because the current cursor starts out as handle 1.
constexpr std::array StockCursors{
    StockCursor{win::IDC_ARROW, CursorShape::Arrow},       StockCursor{win::IDC_IBEAM, CursorShape::IBeam},
    StockCursor{win::IDC_WAIT, CursorShape::Wait},         StockCursor{win::IDC_CROSS, CursorShape::Cross},
    StockCursor{win::IDC_UPARROW, CursorShape::UpArrow},   StockCursor{win::IDC_SIZE, CursorShape::Size},
    StockCursor{win::IDC_ICON, CursorShape::Icon},         StockCursor{win::IDC_SIZENWSE, CursorShape::SizeNWSE},
    StockCursor{win::IDC_SIZENESW, CursorShape::SizeNESW}, StockCursor{win::IDC_SIZEWE, CursorShape::SizeWE},
    StockCursor{win::IDC_SIZENS, CursorShape::SizeNS},
};

// Cursor handles are the position in the table above, from 1.
win::HCURSOR current{1};

// MAKEINTRESOURCE puts a 16-bit number in the pointer itself, so a value below 0x10000 is an id
// and must not be read as text. Null passes this test too, which is why callers check for it
// first.
bool IsNumber(const char* name)
{
    return reinterpret_cast<std::uintptr_t>(name) < 0x10000;
}

// The leftmost pixel is the highest bit of its byte. For x = 10 this reads byte 1 of the row and
// shifts by 7 - 2 = 5.
bool Bit(const std::uint8_t* bits, int rowBytes, int x, int y)
{
    return (bits[y * rowBytes + x / 8] >> (7 - x % 8) & 1) != 0;
}

} // namespace

CursorShape ShapeOf(win::HCURSOR cursor)
{
    // Handle 0 and handles past the end of the table give None; the lower bound is tested before 1
    // is subtracted, so the index cannot wrap.
    auto index = static_cast<std::size_t>(cursor);
    return index >= 1 && index <= StockCursors.size() ? StockCursors[index - 1].shape : CursorShape::None;
}

CursorShape CurrentCursorShape()
{
    return ShapeOf(current);
}

void AddIconResource(win::HINSTANCE instance, std::string_view name, win::HICON icon)
{
    IconTable::Process().AddResource(instance, name, icon);
}

} // namespace velmora

namespace win {

HICON CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPerPixel, const void* andBits,
                 const void* xorBits)
{
    constexpr int MaxSide = 256;
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide || planes != 1 || !andBits || !xorBits ||
        (bitsPerPixel != 1 && bitsPerPixel != 32))
        return HICON{};
    // Rounds up to whole 16-bit words: a width of 17 gives 32 / 16 * 2 = 4 bytes, a width of 16
    // gives 2.
    int rowBytes = (width + 15) / 16 * 2; // rows of a monochrome bitmap end on a 16-bit boundary
    auto* mask = static_cast<const std::uint8_t*>(andBits);
    velmora::Bitmap maskBitmap(width, height);
    velmora::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A set mask bit is stored as white and a clear one as black.
            maskBitmap.Set(x, y, velmora::Bit(mask, rowBytes, x, y) ? 0x00FFFFFF : 0);
            // One-bit XOR data shares the mask's row padding. 32-bit data has none, so a row is
            // exactly width pixels, and the top byte of each pixel is cleared.
            if (bitsPerPixel == 1)
                picture.Set(x, y,
                            velmora::Bit(static_cast<const std::uint8_t*>(xorBits), rowBytes, x, y) ? 0x00FFFFFF : 0);
            else
                picture.Set(x, y, static_cast<const velmora::Pixel*>(xorBits)[y * width + x] & 0x00FFFFFF);
        }
    return velmora::IconTable::Process().Add(std::move(picture), std::move(maskBitmap));
}

BOOL DestroyIcon(HICON icon)
{
    return velmora::IconTable::Process().Remove(icon) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    return velmora::IconTable::Process().Draw(dc, x, y, icon) ? TRUE : FALSE;
}

HICON LoadIcon(HINSTANCE instance, const char* name)
{
    // Must come before IsNumber, which would take null for id 0.
    if (!name)
        return HICON{};
    if (velmora::IsNumber(name)) {
        int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
        // With a null instance only the ids from IDI_APPLICATION to IDI_ASTERISK are accepted;
        // other numbers give a null handle.
        if (instance == HINSTANCE{})
            return id >= IDI_APPLICATION && id <= IDI_ASTERISK ? velmora::IconTable::Process().Stock(id) : HICON{};
        // A module's numbered icon is looked up by text, id 5 as "#5", so it has to be registered
        // with AddIconResource under that spelling.
        return velmora::IconTable::Process().Resource(instance, "#" + std::to_string(id));
    }
    return velmora::IconTable::Process().Resource(instance, name);
}

HICON LoadIcon(HINSTANCE instance, int id)
{
    return LoadIcon(instance, MAKEINTRESOURCE(id));
}

HCURSOR LoadCursor(HINSTANCE instance, const char* name)
{
    // Cursors come only from the stock table, so a module instance or a textual name gives a null
    // handle.
    if (instance != HINSTANCE{} || !name || !velmora::IsNumber(name))
        return HCURSOR{};
    int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    for (std::size_t index = 0; index < velmora::StockCursors.size(); ++index)
        if (velmora::StockCursors[index].id == id)
            return HCURSOR{static_cast<std::uint16_t>(index + 1)};
    return HCURSOR{};
}

HCURSOR LoadCursor(HINSTANCE instance, int id)
{
    return LoadCursor(instance, MAKEINTRESOURCE(id));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    // The handle is stored unchecked; one outside the table makes CurrentCursorShape report None.
    HCURSOR previous = velmora::current;
    velmora::current = cursor;
    return previous;
}

HCURSOR GetCursor()
{
    return velmora::current;
}

void DrawFocusRect(HDC dc, const RECT* rect)
{
    if (!rect || rect->right <= rect->left || rect->bottom <= rect->top)
        return;
    // Every other pixel inverted: a brush of a 2 x 2 checkerboard with PATINVERT.
    const velmora::Pixel pattern[4] = {0x00FFFFFF, 0, 0, 0x00FFFFFF};
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, pattern);
    HBRUSH brush = CreatePatternBrush(bitmap);
    HBRUSH previous = SelectObject(dc, brush);
    int width = rect->right - rect->left;
    int height = rect->bottom - rect->top;
    // The four edges must not share a pixel, because inverting a corner twice would restore it. A
    // 10 by 5 rectangle gets two rows of 10 and two columns of 3 between them; the height and
    // width tests stop a one-pixel side from being drawn twice.
    PatBlt(dc, rect->left, rect->top, width, 1, PATINVERT);
    if (height > 1)
        PatBlt(dc, rect->left, rect->bottom - 1, width, 1, PATINVERT);
    if (height > 2) {
        PatBlt(dc, rect->left, rect->top + 1, 1, height - 2, PATINVERT);
        if (width > 1)
            PatBlt(dc, rect->right - 1, rect->top + 1, 1, height - 2, PATINVERT);
    }
    // The old brush goes back first, since a GDI object should not be deleted while it is selected
    // into a device context.
    SelectObject(dc, previous);
    DeleteObject(brush);
    DeleteObject(bitmap);
}

} // namespace win
