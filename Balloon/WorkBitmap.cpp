// The balloon's off-screen drawing surfaces.
#include "Balloon/WorkBitmap.h"

#include "platform/gdi/Gdi.h"

#include <stdexcept>
#include <string>

namespace velmora {

WorkBitmap::WorkBitmap(win::HDC reference, int width, int height)
{
    dc_ = win::CreateCompatibleDC(reference);
    if (dc_ == win::HDC{})
        throw std::runtime_error("A memory device context for the balloon cannot be created");
    bitmap_ = win::CreateCompatibleBitmap(dc_, width, height);
    if (bitmap_ == win::HBITMAP{}) {
        win::DeleteDC(dc_);
        throw std::runtime_error("A bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels for the balloon cannot be created");
    }
    original_ = win::SelectObject(dc_, bitmap_);
}

WorkBitmap::~WorkBitmap()
{
    if (dc_ != win::HDC{}) {
        win::SelectObject(dc_, original_);
        win::DeleteDC(dc_);
    }
    if (bitmap_ != win::HBITMAP{})
        win::DeleteObject(bitmap_);
}

win::HBITMAP WorkBitmap::Release()
{
    win::SelectObject(dc_, original_);
    win::DeleteDC(dc_);
    dc_ = win::HDC{};
    const win::HBITMAP bitmap = bitmap_;
    bitmap_ = win::HBITMAP{};
    return bitmap;
}

} // namespace velmora
