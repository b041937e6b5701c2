// The Windows graphics interface of the platform stand-in: device contexts on 32-bit
// bitmaps, pens, brushes, fonts, regions, raster operations, shapes and text. Functions
// answer as Windows does (0, FALSE or a null handle on failure) and never crash on bad
// arguments; the one exception is a font whose package is missing (FontNotFoundError).
#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Geometry.h"

#include <string_view>

namespace win {

// Device contexts. A memory DC starts with a 1 x 1 stock bitmap selected; select a bitmap
// of any size into it to draw on that bitmap. The argument of CreateCompatibleDC is only
// checked; every DC is 32 bits a pixel.
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC dc);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedState);
int GetDeviceCaps(HDC dc, int index);

// Bitmaps. Contents start black. CreateBitmap accepts 1 and 32 bits a pixel, with rows
// of initial bits padded to 16 bits (1 bpp) or packed (32 bpp, 0x00RRGGBB), or no bits.
// A 0 x 0 bitmap is valid; sizes above 32767 or 64M pixels fail.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
int GetObject(HBITMAP bitmap, int size, BITMAP* info);

// Pens, brushes and fonts. CreatePatternBrush copies the bitmap's top-left 8 x 8 pixels;
// the brush tiles them with the tile's top-left at the brush origin (by default the
// top-left of the device). Fonts honour height, weight, underline, strike-out and the
// face name; width, escapement, orientation and italic are not drawn.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP pattern);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// Throws velmora::FontNotFoundError when the face needs a package that is not installed.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                 const char* faceName);
HFONT CreateFontIndirect(const LOGFONT* font);

HGDIOBJ GetStockObject(int index);
HPEN GetStockPen(int index);
HBRUSH GetStockBrush(int index);
HFONT GetStockFont(int index);

// Selecting returns the object selected before, or a null handle when the object is not
// of that kind, already selected into another memory DC (bitmaps), or the DC cannot take
// a bitmap (a surface DC of velmora::CreateSurfaceDC).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HPEN SelectObject(HDC dc, HPEN pen);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HFONT SelectObject(HDC dc, HFONT font);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
// Stock objects are never deleted. A bitmap selected into a DC cannot be deleted; a
// selected pen, brush or font loses its handle and lives on until it is deselected.
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteObject(HPEN pen);
BOOL DeleteObject(HBRUSH brush);
BOOL DeleteObject(HFONT font);
BOOL DeleteObject(HBITMAP bitmap);
BOOL DeleteObject(HRGN region);

// Attributes.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);

// Coordinates: logical = device - viewport origin + window origin (text mapping mode).
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetWindowOrgEx(HDC dc, POINT* origin);

// Regions: sets of rectangles.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int CombineRgn(HRGN destination, HRGN first, HRGN second, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, RECT* box);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN first, HRGN second);

// Clipping: the program's clip region of a DC, in device coordinates. The system clip of
// a window DC (velmora::SetSystemClip) always applies on top of it.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, RECT* box);
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);

// Drawing. Shapes follow Windows' pixel rules: a rectangle (l, t, r, b) covers columns
// l..r-1 and rows t..b-1, the pen's outline lies on its outermost pixels and the brush
// fills inside; with the null pen the filled figure is one pixel smaller to the right and
// below. A rectangle with right < left or bottom < top draws nothing.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
DWORD MoveTo(HDC dc, int x, int y);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);
// Draws from the current position up to, not including, (x, y), which becomes current.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// Filled with the alternate rule; a pixel on the polygon's left or top edge is inside,
// on its right or bottom edge outside.
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PatBlt(HDC dc, int left, int top, int width, int height, DWORD rop);
BOOL BitBlt(HDC destination, int left, int top, int width, int height, HDC source, int sourceLeft, int sourceTop,
            DWORD rop);

// Text: 8-bit Windows-1252. A count of -1 means up to the terminating NUL.
BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
// TextOut that first fills `rect` with the background colour (ETO_OPAQUE) and/or keeps
// the text inside it (ETO_CLIPPED). Character spacing is the font's own.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, int count);
// Lays text out in the rectangle and draws it, clipped to the rectangle unless DT_NOCLIP;
// with DT_CALCRECT it only measures: the rectangle's bottom becomes top + the height of
// all lines, and its right edge left + the width of the text when it takes one line
// (with DT_WORDBREAK a text of several lines keeps the right edge given). Without
// DT_NOPREFIX, "&" underlines the next character and "&&" shows one "&". Answers the
// height of the text.
int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format);
int DrawText(HDC dc, std::string_view text, RECT* rect, UINT format);
BOOL GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size);
DWORD GetTextExtent(HDC dc, const char* text, int count);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
int GetTextFace(HDC dc, int size, char* faceName);

} // namespace win
