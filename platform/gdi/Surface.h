// What the window system and the display need beyond the Windows interface: device
// contexts that draw on a shared surface bitmap (the screen) at an origin and within a
// system clip region, and direct access to a bitmap's pixels.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Region.h"

#include <memory>

namespace velmora {

// A DC that draws on `surface` without selecting it, so that any number of them can
// draw on one screen bitmap at once. Selecting another bitmap into it fails. Its device
// origin starts at (0, 0) and its system clip is the whole surface.
win::HDC CreateSurfaceDC(win::HBITMAP surface);

// Where the DC's device point (0, 0) lies on its bitmap: a window DC's client origin on
// the screen. The program's clip region moves with it.
bool SetDeviceOrigin(win::HDC dc, win::POINT origin);
win::POINT GetDeviceOrigin(win::HDC dc);

// The parts of the bitmap the DC may draw on, in bitmap coordinates (not moved by the
// device origin); every drawing operation stays inside it and inside the program's clip
// region. An empty region blocks all drawing; ResetSystemClip allows the whole bitmap.
bool SetSystemClip(win::HDC dc, const Region& region);
bool ResetSystemClip(win::HDC dc);

// Returns a DC's attributes to those of a new DC: stock pen, brush and font, colours,
// modes, origins of viewport, window and brush, no program clip region, the current
// position (0, 0). The device origin, system clip and selected bitmap stay.
bool ResetDCAttributes(win::HDC dc);

// The pixels behind a bitmap handle (null for any other handle). The pointer stays valid
// while the caller holds it, even after the handle is deleted.
std::shared_ptr<Bitmap> GetBitmapObject(win::HBITMAP bitmap);
// The rectangles behind a region handle (null for any other handle).
std::shared_ptr<const Region> GetRegionObject(win::HRGN region);
// The bitmap a DC draws on.
std::shared_ptr<Bitmap> GetDCBitmap(win::HDC dc);

// Makes a bitmap handle that owns the given pixels (for example a picture read from a
// PNG file); a null handle when the handle table is full.
win::HBITMAP CreateBitmapHandle(Bitmap bitmap);

} // namespace velmora
