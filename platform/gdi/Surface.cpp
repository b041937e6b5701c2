// Surface DCs and direct bitmap access for the window system and the display.
#include "platform/gdi/Surface.h"

#include "platform/gdi/GdiHandles.h"

namespace velmora {

win::HDC CreateSurfaceDC(win::HBITMAP surface)
{
    auto& objects = Objects();
    auto bitmap = objects.GetSelected<Bitmap>(HandleValue(surface));
    if (!bitmap.object)
        return win::HDC{};
    auto dc =
        std::make_shared<DeviceContext>(DeviceContext::Kind::Surface, std::move(bitmap), objects.DefaultAttributes());
    return MakeHandle<win::HDC>(objects.Add(std::move(dc)));
}

bool SetDeviceOrigin(win::HDC dc, win::POINT origin)
{
    auto context = FindDC(dc);
    if (!context)
        return false;
    context->SetDeviceOrigin(origin);
    return true;
}

win::POINT GetDeviceOrigin(win::HDC dc)
{
    auto context = FindDC(dc);
    return context ? context->DeviceOrigin() : win::POINT{};
}

bool SetSystemClip(win::HDC dc, const Region& region)
{
    auto context = FindDC(dc);
    if (!context)
        return false;
    context->SetSystemClip(region);
    return true;
}

bool ResetSystemClip(win::HDC dc)
{
    auto context = FindDC(dc);
    if (!context)
        return false;
    context->SetSystemClip(std::nullopt);
    return true;
}

bool ResetDCAttributes(win::HDC dc)
{
    auto context = FindDC(dc);
    if (!context)
        return false;
    context->ResetState(Objects().DefaultAttributes());
    return true;
}

std::shared_ptr<Bitmap> GetBitmapObject(win::HBITMAP bitmap)
{
    return Objects().Get<Bitmap>(HandleValue(bitmap));
}

std::shared_ptr<const Region> GetRegionObject(win::HRGN region)
{
    return Objects().Get<Region>(HandleValue(region));
}

std::shared_ptr<Bitmap> GetDCBitmap(win::HDC dc)
{
    auto context = FindDC(dc);
    return context ? context->Target().object : nullptr;
}

win::HBITMAP CreateBitmapHandle(Bitmap bitmap)
{
    return MakeHandle<win::HBITMAP>(Objects().Add(std::make_shared<Bitmap>(std::move(bitmap))));
}

} // namespace velmora
