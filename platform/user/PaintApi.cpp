// The Windows functions on painting: update regions, paint and window DCs, immediate
// repainting. A null window means the whole screen (GetDC) or every window (InvalidateRect).
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "platform/user/WindowSystem.h"

namespace win {
namespace {

using velmora::WindowSystem;

velmora::Region ClientArea(const velmora::Window* window, const RECT* rect)
{
    RECT bounds{0, 0, window->clientRect.right - window->clientRect.left,
                window->clientRect.bottom - window->clientRect.top};
    velmora::Region area(bounds);
    if (rect)
        area.Intersect(*rect);
    return area;
}

// The part of the client area a region handle names, in client coordinates; the whole
// client area for the null handle (or one that names no region).
velmora::Region ClientArea(const velmora::Window* window, HRGN region)
{
    velmora::Region area = ClientArea(window, static_cast<const RECT*>(nullptr));
    if (std::shared_ptr<const velmora::Region> rects = velmora::GetRegionObject(region))
        area.Intersect(*rects);
    return area;
}

void PaintNow(WindowSystem& system, velmora::Window* window, bool withChildren)
{
    velmora::WindowUse use(system.Stack(), window);
    if (window->NeedsPaint() && system.Stack().IsVisible(window)) {
        window->StartPaintMessage();
        system.Messages().Send(window, WM_PAINT, 0, 0);
        if (window->freed)
            return;
        window->FinishPaintMessage();
    }
    if (!withChildren)
        return;
    std::vector<HWND> children;
    for (velmora::Window* child : window->children)
        children.push_back(child->handle);
    for (HWND handle : children)
        if (velmora::Window* child = system.Stack().Find(handle))
            PaintNow(system, child, true);
}

void InvalidateEverything(WindowSystem& system, bool erase)
{
    velmora::Compositor& compositor = system.Compositor();
    compositor.InvalidateClient(system.Stack().Desktop(), erase);
    system.Stack().ForEachWindow([&](velmora::Window* window) {
        compositor.InvalidateClient(window, erase);
        compositor.InvalidateFrame(window);
    });
}

} // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!window || !paint)
        return HDC{};
    return WindowSystem::Current()->Compositor().BeginPaint(window, *paint);
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    WindowSystem* system = WindowSystem::Current();
    if (!paint || !system)
        return;
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    system->Compositor().EndPaint(window ? window : system->Stack().Desktop(), *paint);
}

namespace {

// A DC on the client area, or on the whole window with its frame; the null window is the
// screen either way.
HDC WindowDC(HWND hwnd, bool wholeWindow)
{
    WindowSystem* system = WindowSystem::Current();
    if (!system)
        return HDC{};
    if (hwnd == HWND{})
        return system->Compositor().GetScreenDC();
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    return window ? system->Compositor().GetDC(window, wholeWindow) : HDC{};
}

} // namespace

HDC GetDC(HWND hwnd)
{
    return WindowDC(hwnd, false);
}

HDC GetWindowDC(HWND hwnd)
{
    return WindowDC(hwnd, true);
}

int ReleaseDC(HWND, HDC dc)
{
    WindowSystem* system = WindowSystem::Current();
    return system && system->Compositor().ReleaseDC(dc) ? 1 : 0;
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    WindowSystem* system = WindowSystem::Current();
    if (!system)
        return;
    if (hwnd == HWND{}) {
        InvalidateEverything(*system, erase != FALSE);
        return;
    }
    if (velmora::Window* window = WindowSystem::FindCurrent(hwnd))
        system->Compositor().Invalidate(window, ClientArea(window, rect), erase != FALSE);
}

void ValidateRect(HWND hwnd, const RECT* rect)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!window)
        return;
    velmora::Region area = ClientArea(window, rect);
    WindowSystem::Current()->Compositor().Validate(window, &area);
}

void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!window) {
        InvalidateRect(hwnd, nullptr, erase);
        return;
    }
    WindowSystem::Current()->Compositor().Invalidate(window, ClientArea(window, region), erase != FALSE);
}

void ValidateRgn(HWND hwnd, HRGN region)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!window)
        return;
    velmora::Region area = ClientArea(window, region);
    WindowSystem::Current()->Compositor().Validate(window, &area);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!window)
        return FALSE;
    if (erase && window->eraseNeeded && !window->updateRegion.IsEmpty())
        WindowSystem::Current()->Compositor().PaintFrameAndBackgroundNow(window);
    if (rect)
        *rect = window->updateRegion.Bounds();
    return window->updateRegion.IsEmpty() ? FALSE : TRUE;
}

void UpdateWindow(HWND hwnd)
{
    if (velmora::Window* window = WindowSystem::FindCurrent(hwnd))
        PaintNow(*WindowSystem::Current(), window, true);
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    WindowSystem* system = WindowSystem::Current();
    velmora::Window* window = hwnd == HWND{} && system ? system->Stack().Desktop() : WindowSystem::FindCurrent(hwnd);
    if (!window)
        return FALSE;
    velmora::Region area = rect ? ClientArea(window, rect) : ClientArea(window, region);
    velmora::Compositor& compositor = system->Compositor();
    auto forEach = [&](auto&& act) {
        act(window, area);
        if (flags & RDW_ALLCHILDREN)
            for (velmora::Window* child : window->children)
                act(child, ClientArea(child, nullptr));
    };
    if (flags & RDW_INVALIDATE)
        forEach([&](velmora::Window* target, const velmora::Region& part) {
            compositor.Invalidate(target, part, (flags & RDW_ERASE) != 0);
            if (flags & RDW_FRAME)
                compositor.InvalidateFrame(target);
        });
    if (flags & RDW_VALIDATE)
        forEach([&](velmora::Window* target, const velmora::Region& part) { compositor.Validate(target, &part); });
    if (flags & RDW_ERASENOW)
        compositor.PaintFrameAndBackgroundNow(window);
    if (flags & RDW_UPDATENOW)
        PaintNow(*system, window, (flags & RDW_ALLCHILDREN) != 0);
    return TRUE;
}

} // namespace win
