// DCs are pooled: GetDC, BeginPaint and the frame painting take one, set its origin and
// clip, and give it back reset, so that no drawing state leaks from one user to the next.
#include "platform/user/internal/Compositor.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Task.h"
#include "platform/user/internal/WindowClass.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {
namespace {

constexpr std::size_t IdleDCLimit = 16;

win::RECT ClientBounds(const Window* window)
{
    return {0, 0, window->clientRect.right - window->clientRect.left,
            window->clientRect.bottom - window->clientRect.top};
}

} // namespace

Compositor::Compositor(WindowStack& stack, Messenger& messages, PaintWatch watch, int width, int height)
    : stack_(stack), messages_(messages), watch_(std::move(watch))
{
    screenHandle_ = win::CreateBitmap(width, height, 1, 32, nullptr);
    screen_ = GetBitmapObject(screenHandle_);
    if (!screen_)
        throw std::runtime_error("cannot make a screen of " + std::to_string(width) + " x " + std::to_string(height));
}

Compositor::~Compositor()
{
    for (const DCInUse& use : dcsInUse_)
        win::DeleteDC(use.dc);
    for (win::HDC dc : idleDCs_)
        win::DeleteDC(dc);
    win::DeleteObject(screenHandle_);
}

std::vector<win::RECT> Compositor::TakeChanges()
{
    std::vector<win::RECT> changes = changes_.Rects();
    changes_.Clear();
    return changes;
}

void Compositor::NoteChanged(const Region& screenArea)
{
    changes_.Add(screenArea);
}

void Compositor::Invalidate(Window* window, const Region& clientArea, bool erase)
{
    if (!stack_.IsVisible(window))
        return;
    Region area = clientArea;
    area.Intersect(ClientBounds(window));
    if (area.IsEmpty())
        return;
    window->updateRegion.Add(area);
    window->eraseNeeded = window->eraseNeeded || erase;
    win::POINT origin = stack_.ClientOrigin(window);
    area.Offset(origin.x, origin.y);
    NoteDrawnBeneath(window, area);
}

void Compositor::InvalidateClient(Window* window, bool erase)
{
    Invalidate(window, Region(ClientBounds(window)), erase);
}

void Compositor::InvalidateFrame(Window* window)
{
    if (!stack_.IsVisible(window) || window->rect == window->clientRect || window == stack_.Desktop())
        return;
    window->frameNeeded = true;
    Region frame(stack_.ScreenRect(window));
    frame.Subtract(stack_.ScreenClientRect(window));
    NoteDrawnBeneath(window, frame);
}

void Compositor::InvalidateScreenArea(Window* window, const Region& screenArea)
{
    win::RECT clientRect = stack_.ScreenClientRect(window);
    Region client = screenArea;
    client.Intersect(clientRect);
    Region frame = screenArea;
    frame.Subtract(clientRect);
    if (!frame.IsEmpty())
        InvalidateFrame(window);
    if (!client.IsEmpty()) {
        client.Offset(-clientRect.left, -clientRect.top);
        Invalidate(window, client, true);
    }
}

void Compositor::Validate(Window* window, const Region* clientArea)
{
    if (!clientArea) {
        window->ValidateAll();
        return;
    }
    window->painted = true;
    window->updateRegion.Subtract(*clientArea);
    if (window->updateRegion.IsEmpty())
        window->eraseNeeded = false;
}

void Compositor::NoteDrawnBeneath(Window* window, const Region& screenArea)
{
    // Saved bits hold what lies beneath their window; a change to a window above it, or
    // to its own tree, leaves them as they are.
    Window* top = stack_.TopLevelOf(window);
    for (Window* candidate : stack_.TopLevelWindows()) {
        if (!candidate->savedBits || candidate == top || !stack_.IsAbove(candidate, window))
            continue;
        Region stale = screenArea;
        stale.Intersect(candidate->savedBits->rect);
        candidate->savedBits->stale.Add(stale);
    }
}

Window* Compositor::WindowToPaint(win::HTASK task, win::HWND filter) const
{
    auto wanted = [&](const Window* window) {
        return window->NeedsPaint() && (filter == win::HWND{} || window->handle == filter) &&
               (window->task == win::HTASK{} || window->task == task) && stack_.IsVisible(window);
    };
    if (wanted(stack_.Desktop()))
        return stack_.Desktop();
    Window* found = nullptr;
    // Parents before their children, so that a child paints over its parent's background.
    std::vector<Window*> pending(stack_.Desktop()->children.rbegin(), stack_.Desktop()->children.rend());
    while (!pending.empty() && !found) {
        Window* window = pending.back();
        pending.pop_back();
        if (!(window->style & win::WS_VISIBLE))
            continue;
        if (wanted(window))
            found = window;
        pending.insert(pending.end(), window->children.rbegin(), window->children.rend());
    }
    return found;
}

Compositor::Ownership Compositor::OwnershipWithin(const win::RECT& screenArea) const
{
    Ownership ownership;
    auto add = [&](Window* window) {
        win::RECT rect = stack_.ScreenRect(window);
        win::RECT overlap;
        if (!win::IntersectRect(&overlap, &rect, &screenArea))
            return;
        Region own = stack_.OwnRegion(window);
        own.Intersect(screenArea);
        if (!own.IsEmpty())
            ownership.emplace_back(window, std::move(own));
    };
    add(stack_.Desktop());
    std::vector<Window*> pending(stack_.Desktop()->children.rbegin(), stack_.Desktop()->children.rend());
    while (!pending.empty()) {
        Window* window = pending.back();
        pending.pop_back();
        if (!(window->style & win::WS_VISIBLE))
            continue;
        add(window);
        pending.insert(pending.end(), window->children.rbegin(), window->children.rend());
    }
    return ownership;
}

void Compositor::Recompose(const Ownership& before, const win::RECT& screenArea, Window* changed, bool repaintChanged,
                           const Region& restored)
{
    Ownership after = OwnershipWithin(screenArea);
    for (auto& [window, shows] : after) {
        Region fresh = shows;
        bool inChanged = changed && (window == changed || stack_.IsDescendant(changed, window));
        if (!(repaintChanged && inChanged)) {
            auto previous = std::find_if(before.begin(), before.end(),
                                         [w = window](const auto& entry) { return entry.first == w; });
            if (previous != before.end())
                fresh.Subtract(previous->second);
        }
        fresh.Subtract(restored);
        if (!fresh.IsEmpty())
            InvalidateScreenArea(window, fresh);
    }
}

void Compositor::SaveBitsBeneath(Window* window)
{
    window->savedBits.reset();
    if (!window->windowClass || !(window->windowClass->style & win::CS_SAVEBITS) || window->parent != stack_.Desktop())
        return;
    win::RECT rect = stack_.ScreenRect(window);
    win::RECT screen{0, 0, screen_->Width(), screen_->Height()};
    if (!win::IntersectRect(&rect, &rect, &screen))
        return;
    auto saved = std::make_unique<SavedBits>();
    saved->rect = rect;
    saved->pixels = Bitmap(rect.right - rect.left, rect.bottom - rect.top);
    for (int y = rect.top; y < rect.bottom; ++y)
        std::copy_n(screen_->Row(y) + rect.left, rect.right - rect.left, saved->pixels.Row(y - rect.top));
    window->savedBits = std::move(saved);
}

Region Compositor::RestoreBitsBeneath(Window* window, const Region& screenArea)
{
    if (!window->savedBits)
        return Region();
    SavedBits& saved = *window->savedBits;
    Region restore = screenArea;
    restore.Intersect(saved.rect);
    restore.Subtract(saved.stale);
    for (const win::RECT& rect : restore.Rects())
        for (int y = rect.top; y < rect.bottom; ++y)
            std::copy_n(saved.pixels.Row(y - saved.rect.top) + (rect.left - saved.rect.left), rect.right - rect.left,
                        screen_->Row(y) + rect.left);
    NoteChanged(restore);
    window->savedBits.reset();
    return restore;
}

void Compositor::PaintFrameAndBackgroundNow(Window* window)
{
    WindowUse use(stack_, window);
    if (window->frameNeeded) {
        window->frameNeeded = false;
        messages_.Send(window, win::WM_NCPAINT, 1, 0);
    }
    if (window->freed || !window->eraseNeeded)
        return;
    window->eraseNeeded = false;
    Region clip = window->updateRegion;
    win::POINT origin = stack_.ClientOrigin(window);
    clip.Offset(origin.x, origin.y);
    clip.Intersect(stack_.OwnRegion(window));
    win::HDC dc = MakeDC(origin, clip);
    win::LRESULT erased = 0;
    try {
        erased = messages_.Send(window, win::WM_ERASEBKGND, static_cast<win::WPARAM>(dc), 0);
    } catch (...) {
        ReleaseDC(dc); // an exception passing through (the session ending) leaks no DC
        throw;
    }
    ReleaseDC(dc);
    if (!window->freed)
        window->eraseRefused = erased == 0;
}

win::HDC Compositor::MakeDC(win::POINT origin, const Region& clip)
{
    win::HDC dc{};
    if (!idleDCs_.empty()) {
        dc = idleDCs_.back();
        idleDCs_.pop_back();
    } else {
        dc = CreateSurfaceDC(screenHandle_);
        if (dc == win::HDC{})
            return dc;
    }
    SetDeviceOrigin(dc, origin);
    SetSystemClip(dc, clip);
    dcsInUse_.push_back({dc, clip});
    return dc;
}

win::HDC Compositor::GetDC(Window* window, bool wholeWindow)
{
    Region clip = stack_.OwnRegion(window);
    win::POINT origin;
    if (wholeWindow) {
        win::RECT rect = stack_.ScreenRect(window);
        origin = {rect.left, rect.top};
    } else {
        origin = stack_.ClientOrigin(window);
        clip.Intersect(stack_.ScreenClientRect(window));
    }
    return MakeDC(origin, clip);
}

win::HDC Compositor::GetScreenDC()
{
    return MakeDC({0, 0}, Region(win::RECT{0, 0, screen_->Width(), screen_->Height()}));
}

bool Compositor::ReleaseDC(win::HDC dc)
{
    auto found = std::find_if(dcsInUse_.begin(), dcsInUse_.end(), [dc](const DCInUse& use) { return use.dc == dc; });
    if (found == dcsInUse_.end())
        return false;
    NoteChanged(found->clip);
    dcsInUse_.erase(found);
    ResetDCAttributes(dc);
    if (idleDCs_.size() < IdleDCLimit)
        idleDCs_.push_back(dc);
    else
        win::DeleteDC(dc);
    return true;
}

win::HDC Compositor::BeginPaint(Window* window, win::PAINTSTRUCT& paint)
{
    WindowUse use(stack_, window);
    paint = win::PAINTSTRUCT{};
    window->painted = true;
    if (window->frameNeeded) {
        window->frameNeeded = false;
        messages_.Send(window, win::WM_NCPAINT, 1, 0);
        if (window->freed)
            return win::HDC{};
    }
    Region update = std::move(window->updateRegion);
    window->updateRegion.Clear();
    bool erase = window->eraseNeeded;
    window->eraseNeeded = false;
    Region clip = update;
    win::POINT origin = stack_.ClientOrigin(window);
    clip.Offset(origin.x, origin.y);
    clip.Intersect(stack_.OwnRegion(window));
    paint.hdc = MakeDC(origin, clip);
    if (paint.hdc != win::HDC{})
        watch_.starts(window);
    paint.rcPaint = update.Bounds();
    paint.fErase = window->eraseRefused ? win::TRUE : win::FALSE;
    window->eraseRefused = false;
    if (erase && paint.hdc != win::HDC{}) {
        try {
            win::LRESULT erased = messages_.Send(window, win::WM_ERASEBKGND, static_cast<win::WPARAM>(paint.hdc), 0);
            paint.fErase = erased == 0 ? win::TRUE : win::FALSE;
        } catch (...) {
            EndPaint(window, paint);
            throw;
        }
    }
    return paint.hdc;
}

void Compositor::EndPaint(Window* window, const win::PAINTSTRUCT& paint)
{
    if (ReleaseDC(paint.hdc))
        watch_.ends(window);
}

} // namespace velmora
