// The handle table is a flat array indexed by the handle's value, so that finding the
// window of a message costs one load. Handles are handed out in rotation, so that a
// freed handle is not soon reused and a stale handle is not mistaken for a new window.
#include "platform/user/internal/WindowStack.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr std::uint16_t FirstHandle = 0x1000;
constexpr std::uint16_t LastHandle = 0xFFF0;
constexpr std::uint16_t HandleStep = 4;
constexpr std::uint16_t DesktopHandle = 0x0F04;

bool IsTopmost(const Window* window)
{
    return (window->exStyle & win::WS_EX_TOPMOST) != 0;
}

} // namespace

WindowStack::WindowStack(int screenWidth, int screenHeight)
    : width_(screenWidth), height_(screenHeight), slots_(0x10000), nextHandle_(FirstHandle)
{
    auto desktop = std::make_unique<Window>();
    desktop->handle = win::HWND{DesktopHandle};
    desktop->style = win::WS_POPUP | win::WS_VISIBLE | win::WS_CLIPCHILDREN;
    desktop->rect = {0, 0, screenWidth, screenHeight};
    desktop->clientRect = desktop->rect;
    desktop_ = desktop.get();
    slots_[DesktopHandle] = std::move(desktop);
}

WindowStack::~WindowStack() = default;

Window* WindowStack::Find(win::HWND handle) const
{
    const auto& slot = slots_[static_cast<std::uint16_t>(handle)];
    return slot && !slot->freed ? slot.get() : nullptr;
}

Window* WindowStack::Allocate()
{
    std::uint16_t start = nextHandle_;
    std::uint16_t value = start;
    while (slots_[value]) {
        value = value >= LastHandle ? FirstHandle : static_cast<std::uint16_t>(value + HandleStep);
        if (value == start)
            return nullptr;
    }
    nextHandle_ = value >= LastHandle ? FirstHandle : static_cast<std::uint16_t>(value + HandleStep);
    auto window = std::make_unique<Window>();
    window->handle = win::HWND{value};
    slots_[value] = std::move(window);
    return slots_[value].get();
}

void WindowStack::Free(Window* window)
{
    if (window == desktop_ || window->freed)
        return;
    Unlink(window);
    window->freed = true;
    auto& slot = slots_[static_cast<std::uint16_t>(window->handle)];
    if (window->busy > 0)
        released_.push_back(std::move(slot));
    slot.reset();
}

void WindowStack::FreeAll()
{
    while (!desktop_->children.empty()) {
        Window* window = desktop_->children.front();
        while (!window->children.empty())
            window = window->children.front();
        Free(window);
    }
}

void WindowStack::ReleaseRecord(Window* window)
{
    auto found = std::find_if(released_.begin(), released_.end(),
                              [window](const auto& record) { return record.get() == window; });
    if (found != released_.end())
        released_.erase(found);
}

WindowUse::~WindowUse()
{
    if (--window_->busy == 0 && window_->freed)
        stack_.ReleaseRecord(window_);
}

std::size_t WindowStack::BandStart(const Window* parent, const Window* window) const
{
    if (parent != desktop_ || IsTopmost(window))
        return 0;
    const auto& siblings = parent->children;
    return static_cast<std::size_t>(
        std::find_if(siblings.begin(), siblings.end(), [](const Window* sibling) { return !IsTopmost(sibling); }) -
        siblings.begin());
}

void WindowStack::Link(Window* window, Window* parent, win::HWND insertAfter)
{
    Unlink(window);
    window->parent = parent;
    auto& siblings = parent->children;
    bool rising =
        insertAfter == win::HWND_TOP || insertAfter == win::HWND_TOPMOST || insertAfter == win::HWND_NOTOPMOST;
    if (parent == desktop_) {
        if (insertAfter == win::HWND_TOPMOST)
            window->exStyle |= win::WS_EX_TOPMOST;
        else if (insertAfter == win::HWND_NOTOPMOST || insertAfter == win::HWND_BOTTOM)
            window->exStyle &= ~win::WS_EX_TOPMOST;
    }
    std::size_t bandStart = BandStart(parent, window);
    std::size_t bandEnd = bandStart;
    while (bandEnd < siblings.size() && IsTopmost(siblings[bandEnd]) == IsTopmost(window))
        ++bandEnd;
    if (parent != desktop_)
        bandEnd = siblings.size();
    std::size_t position = bandStart;
    if (insertAfter == win::HWND_BOTTOM) {
        position = bandEnd;
    } else if (!rising) {
        auto after = std::find_if(siblings.begin(), siblings.end(),
                                  [insertAfter](const Window* sibling) { return sibling->handle == insertAfter; });
        if (after != siblings.end())
            position = std::clamp(static_cast<std::size_t>(after - siblings.begin()) + 1, bandStart, bandEnd);
    }
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(position), window);
    if (rising && parent == desktop_)
        RaiseOwned(window);
}

void WindowStack::RaiseOwned(Window* owner)
{
    // Owned windows in the owner's band that lie below it move to just above it, in the
    // order they had, and bring their own owned windows along.
    auto& siblings = desktop_->children;
    std::vector<Window*> owned;
    auto ownerAt = std::find(siblings.begin(), siblings.end(), owner);
    for (auto it = ownerAt + 1; it != siblings.end(); ++it)
        if ((*it)->owner == owner->handle && IsTopmost(*it) == IsTopmost(owner))
            owned.push_back(*it);
    for (Window* window : owned) {
        siblings.erase(std::find(siblings.begin(), siblings.end(), window));
    }
    ownerAt = std::find(siblings.begin(), siblings.end(), owner);
    siblings.insert(ownerAt, owned.begin(), owned.end());
    for (Window* window : owned)
        RaiseOwned(window);
}

void WindowStack::Unlink(Window* window)
{
    if (!window->parent)
        return;
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    window->parent = nullptr;
}

bool WindowStack::IsOnTop(const Window* window) const
{
    if (!window->parent)
        return false;
    const auto& siblings = window->parent->children;
    std::size_t start = BandStart(window->parent, window);
    return start < siblings.size() && siblings[start] == window;
}

void WindowStack::ForEachWindow(const std::function<void(Window*)>& visit) const
{
    std::vector<Window*> pending(desktop_->children.rbegin(), desktop_->children.rend());
    while (!pending.empty()) {
        Window* window = pending.back();
        pending.pop_back();
        visit(window);
        pending.insert(pending.end(), window->children.rbegin(), window->children.rend());
    }
}

bool WindowStack::IsDescendant(const Window* ancestor, const Window* window) const
{
    for (const Window* step = window ? window->parent : nullptr; step; step = step->parent)
        if (step == ancestor)
            return true;
    return false;
}

Window* WindowStack::TopLevelOf(Window* window) const
{
    while (window && window->parent && window->parent != desktop_)
        window = window->parent;
    return window;
}

bool WindowStack::IsVisible(const Window* window) const
{
    for (; window; window = window->parent) {
        if (!(window->style & win::WS_VISIBLE))
            return false;
        if (window == desktop_)
            return true;
    }
    return false;
}

bool WindowStack::IsEnabledWithAncestors(const Window* window) const
{
    for (; window && window != desktop_; window = window->parent)
        if (window->style & win::WS_DISABLED)
            return false;
    return window == desktop_;
}

win::POINT WindowStack::ClientOrigin(const Window* window) const
{
    win::POINT origin{window->clientRect.left, window->clientRect.top};
    for (const Window* step = window->parent; step; step = step->parent) {
        origin.x += step->clientRect.left;
        origin.y += step->clientRect.top;
    }
    return origin;
}

win::RECT WindowStack::ScreenRect(const Window* window) const
{
    win::RECT rect = window->rect;
    if (window->parent) {
        win::POINT origin = ClientOrigin(window->parent);
        win::OffsetRect(&rect, origin.x, origin.y);
    }
    return rect;
}

win::RECT WindowStack::ScreenClientRect(const Window* window) const
{
    win::RECT rect = window->clientRect;
    if (window->parent) {
        win::POINT origin = ClientOrigin(window->parent);
        win::OffsetRect(&rect, origin.x, origin.y);
    }
    return rect;
}

Region WindowStack::VisibleRegion(const Window* window) const
{
    if (!IsVisible(window))
        return Region();
    win::RECT bounds = ScreenRect(window);
    for (const Window* ancestor = window->parent; ancestor; ancestor = ancestor->parent) {
        win::RECT client = ScreenClientRect(ancestor);
        if (!win::IntersectRect(&bounds, &bounds, &client))
            return Region();
    }
    Region region(bounds);
    for (const Window* level = window; level->parent; level = level->parent) {
        for (const Window* sibling : level->parent->children) {
            if (sibling == level)
                break;
            if (sibling->style & win::WS_VISIBLE)
                region.Subtract(ScreenRect(sibling));
        }
        if (region.IsEmpty())
            break;
    }
    return region;
}

Region WindowStack::OwnRegion(const Window* window) const
{
    Region region = VisibleRegion(window);
    for (const Window* child : window->children)
        if (child->style & win::WS_VISIBLE)
            region.Subtract(ScreenRect(child));
    return region;
}

bool WindowStack::IsAbove(const Window* a, const Window* b) const
{
    if (a == desktop_ || a == b)
        return false;
    if (b == desktop_)
        return true;
    // Walk both up to the level where their lines meet and compare the siblings there.
    std::vector<const Window*> lineA;
    std::vector<const Window*> lineB;
    for (const Window* step = a; step; step = step->parent)
        lineA.push_back(step);
    for (const Window* step = b; step; step = step->parent)
        lineB.push_back(step);
    auto itA = lineA.rbegin();
    auto itB = lineB.rbegin();
    while (itA != lineA.rend() && itB != lineB.rend() && *itA == *itB) {
        ++itA;
        ++itB;
    }
    if (itA == lineA.rend())
        return false; // a is an ancestor of b: b lies on top of it
    if (itB == lineB.rend())
        return true; // b is an ancestor of a
    const auto& siblings = (*itA)->parent->children;
    return std::find(siblings.begin(), siblings.end(), *itA) < std::find(siblings.begin(), siblings.end(), *itB);
}

} // namespace velmora
