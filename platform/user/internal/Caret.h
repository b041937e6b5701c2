// The caret: one for the whole system, owned by one window, drawn by inverting its
// rectangle on the screen and blinking on the platform clock. It is taken off the
// screen while its window paints (BeginPaint to EndPaint) and put back after, so that
// painting never leaves half a caret behind.
#pragma once

#include "platform/kernel/Clock.h"
#include "platform/user/internal/Compositor.h"
#include "platform/user/internal/WindowStack.h"

#include <optional>

namespace velmora {

class Caret {
public:
    static constexpr win::UINT DefaultBlinkTime = 530;

    Caret(Clock& clock, WindowStack& stack, Compositor& compositor)
        : clock_(clock), stack_(stack), compositor_(compositor)
    {}

    // A new caret replaces the old one; it starts hidden, as on Windows.
    void Create(Window* owner, int width, int height);
    void Destroy();
    // Show and hide nest: a caret hidden twice needs showing twice. Only the owner may.
    void Show(Window* window);
    void Hide(Window* window);
    void SetPosition(win::POINT clientPoint);
    win::POINT Position() const { return position_; }
    void SetBlinkTime(win::UINT milliseconds);
    win::UINT BlinkTime() const { return blinkTime_; }

    void HideForPaint(Window* window);
    void ShowAfterPaint(Window* window);
    // The owner is going away: the caret goes with it.
    void OwnerDestroyed(Window* window);

    // When the caret next changes phase; none while it is not shown.
    std::optional<Milliseconds> NextBlink() const;
    void BlinkIfDue(Milliseconds now);

private:
    bool ShouldShow() const;
    void Update();
    void Invert();

    Clock& clock_;
    WindowStack& stack_;
    Compositor& compositor_;
    win::HWND owner_{};
    int width_ = 0;
    int height_ = 0;
    win::POINT position_{};
    int hideCount_ = 0;
    int paintHides_ = 0;
    bool blinkPhaseOn_ = true;
    bool drawn_ = false;
    win::UINT blinkTime_ = DefaultBlinkTime;
    Milliseconds nextBlink_ = 0;
};

} // namespace velmora
