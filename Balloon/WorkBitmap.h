// A bitmap in the display's format selected into a memory DC of its own, both released
// when it goes, so that a drawing step that throws leaves no graphics object behind.
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace velmora {

class WorkBitmap {
public:
    // Throws std::runtime_error when the DC or the bitmap cannot be created.
    WorkBitmap(win::HDC reference, int width, int height);
    ~WorkBitmap();
    WorkBitmap(const WorkBitmap&) = delete;
    WorkBitmap& operator=(const WorkBitmap&) = delete;

    win::HDC Dc() const { return dc_; }

    // Hands the bitmap over to the caller, deselected; the DC is deleted at once.
    win::HBITMAP Release();

private:
    win::HDC dc_{};
    win::HBITMAP bitmap_{};
    win::HBITMAP original_{};
};

} // namespace velmora
