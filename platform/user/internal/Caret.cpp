// Inverting twice restores the pixels, so the caret needs no copy of what it covers. Its
// inversions count as drawing in its window, which makes saved bits of windows above it
// stale there.
#include "platform/user/internal/Caret.h"

#include "platform/gdi/Gdi.h"

namespace velmora {

void Caret::Create(Window* owner, int width, int height)
{
    Destroy();
    owner_ = owner->handle;
    width_ = width > 0 ? width : win::GetSystemMetrics(win::SM_CXBORDER);
    height_ = height > 0 ? height : win::GetSystemMetrics(win::SM_CYBORDER);
    position_ = {};
    hideCount_ = 1;
    paintHides_ = 0;
    blinkPhaseOn_ = true;
}

void Caret::Destroy()
{
    if (owner_ == win::HWND{})
        return;
    if (drawn_)
        Invert();
    owner_ = win::HWND{};
    drawn_ = false;
}

void Caret::Show(Window* window)
{
    if (!window || window->handle != owner_ || hideCount_ == 0)
        return;
    if (--hideCount_ == 0) {
        blinkPhaseOn_ = true;
        nextBlink_ = clock_.Now() + blinkTime_;
    }
    Update();
}

void Caret::Hide(Window* window)
{
    if (!window || window->handle != owner_)
        return;
    ++hideCount_;
    Update();
}

void Caret::SetPosition(win::POINT clientPoint)
{
    if (owner_ == win::HWND{})
        return;
    if (drawn_)
        Invert();
    position_ = clientPoint;
    blinkPhaseOn_ = true;
    nextBlink_ = clock_.Now() + blinkTime_;
    Update();
}

void Caret::SetBlinkTime(win::UINT milliseconds)
{
    blinkTime_ = milliseconds > 0 ? milliseconds : 1;
}

void Caret::HideForPaint(Window* window)
{
    if (window->handle != owner_)
        return;
    ++paintHides_;
    Update();
}

void Caret::ShowAfterPaint(Window* window)
{
    if (window->handle != owner_ || paintHides_ == 0)
        return;
    --paintHides_;
    Update();
}

void Caret::OwnerDestroyed(Window* window)
{
    if (window->handle == owner_)
        Destroy();
}

std::optional<Milliseconds> Caret::NextBlink() const
{
    if (owner_ == win::HWND{} || hideCount_ > 0)
        return std::nullopt;
    return nextBlink_;
}

void Caret::BlinkIfDue(Milliseconds now)
{
    std::optional<Milliseconds> next = NextBlink();
    if (!next || *next > now)
        return;
    blinkPhaseOn_ = !blinkPhaseOn_;
    nextBlink_ = now + blinkTime_;
    Update();
}

bool Caret::ShouldShow() const
{
    return owner_ != win::HWND{} && hideCount_ == 0 && paintHides_ == 0 && blinkPhaseOn_;
}

void Caret::Update()
{
    if (ShouldShow() != drawn_)
        Invert();
}

void Caret::Invert()
{
    drawn_ = !drawn_;
    Window* owner = stack_.Find(owner_);
    if (!owner)
        return;
    win::HDC dc = compositor_.GetDC(owner, false);
    win::RECT rect{position_.x, position_.y, position_.x + width_, position_.y + height_};
    win::InvertRect(dc, &rect);
    compositor_.ReleaseDC(dc);
    win::POINT origin = stack_.ClientOrigin(owner);
    win::OffsetRect(&rect, origin.x, origin.y);
    compositor_.NoteDrawnBeneath(owner, Region(rect));
}

} // namespace velmora
