// The system queue: input as the display delivered it, not yet routed to a window, and
// the state of the keyboard and the mouse. Input is routed only when a task retrieves
// it, so that a capture set while handling a button press decides where the release
// goes. Two key states are kept, as on Windows: the state as input arrives
// (GetAsyncKeyState) and the state as of the last input message retrieved (GetKeyState).
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/WinTypes.h"

#include <array>
#include <deque>

namespace velmora {

enum class PointerButton { Left, Right, Middle };

struct InputEvent {
    enum class Kind { MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp, Character };
    Kind kind = Kind::MouseMove;
    win::POINT point{}; // screen position of the pointer
    PointerButton button = PointerButton::Left;
    win::UINT virtualKey = 0;
    char character = 0;
    bool wasDown = false; // the key was already down (auto-repeat)
    bool alt = false;     // Alt held when the event came
    bool control = false;
    win::DWORD time = 0;
};

class InputQueue {
public:
    static constexpr std::size_t Capacity = 4096;

    // Each returns false when the queue is full and the event was dropped.
    bool MouseMove(win::POINT point, win::DWORD time);
    bool Button(win::POINT point, PointerButton button, bool down, win::DWORD time);
    bool Key(win::UINT virtualKey, bool down, win::DWORD time);
    bool Character(char character, win::DWORD time);

    bool IsEmpty() const { return events_.empty(); }
    const InputEvent& Front() const { return events_.front(); }
    // Removes the front event and brings the retrieved key state up to it.
    void PopFront();
    void Clear() { events_.clear(); }

    win::POINT Cursor() const { return cursor_; }
    void SetCursor(win::POINT point) { cursor_ = point; }
    bool IsAsyncDown(win::UINT virtualKey) const { return (asyncKeys_[virtualKey & 0xFF] & 0x80) != 0; }
    std::array<win::BYTE, 256>& Keys() { return keys_; }
    const std::array<win::BYTE, 256>& Keys() const { return keys_; }
    const std::array<win::BYTE, 256>& AsyncKeys() const { return asyncKeys_; }
    bool IsDown(win::UINT virtualKey) const { return (keys_[virtualKey & 0xFF] & 0x80) != 0; }

private:
    bool Push(const InputEvent& event);
    static void Apply(std::array<win::BYTE, 256>& keys, win::UINT virtualKey, bool down);

    std::deque<InputEvent> events_;
    win::POINT cursor_{};
    std::array<win::BYTE, 256> asyncKeys_{};
    std::array<win::BYTE, 256> keys_{};
};

win::UINT VirtualKeyOfButton(PointerButton button);

} // namespace velmora
