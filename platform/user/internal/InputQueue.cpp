// Consecutive pointer moves are merged into one, as a mouse reports where it is, not
// every step it took; buttons and keys are never merged.
#include "platform/user/internal/InputQueue.h"

#include "platform/user/VirtualKeys.h"

namespace velmora {

// Queues input in order of arrival and keeps two key tables beside it. Button and Key change
// asyncKeys_ as soon as their event is queued, while PopFront changes keys_ when the event is
// taken out, so keys_ lags behind while such events wait. Mouse buttons share these tables with
// the keyboard through their virtual keys.
win::UINT VirtualKeyOfButton(PointerButton button)
{
    switch (button) {
    case PointerButton::Right:
        return win::VK_RBUTTON;
    case PointerButton::Middle:
        return win::VK_MBUTTON;
    case PointerButton::Left:
        break;
    }
    return win::VK_LBUTTON;
}

// Bit 0x80 means down and bit 0x01 is the toggle. From 0x00 a press gives 0x81, a repeated press
// leaves it so, and the release gives 0x01; the next press and release give 0x80 and 0x00.
void InputQueue::Apply(std::array<win::BYTE, 256>& keys, win::UINT virtualKey, bool down)
{
    win::BYTE& state = keys[virtualKey & 0xFF];
    if (down && !(state & 0x80))
        state ^= 0x01; // each press toggles (Caps Lock, Num Lock)
    state = static_cast<win::BYTE>(down ? state | 0x80 : state & ~0x80);
}

bool InputQueue::Push(const InputEvent& event)
{
    if (events_.size() >= Capacity)
        return false;
    events_.push_back(event);
    return true;
}

bool InputQueue::MouseMove(win::POINT point, win::DWORD time)
{
    cursor_ = point;
    // Only the last event can be merged, so a move never passes a button or key queued before it.
    // A merge adds no event and so succeeds even when the queue is full.
    if (!events_.empty() && events_.back().kind == InputEvent::Kind::MouseMove) {
        events_.back().point = point;
        events_.back().time = time;
        return true;
    }
    InputEvent event;
    event.kind = InputEvent::Kind::MouseMove;
    event.point = point;
    event.time = time;
    return Push(event);
}

bool InputQueue::Button(win::POINT point, PointerButton button, bool down, win::DWORD time)
{
    InputEvent event;
    event.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    event.point = point;
    event.button = button;
    event.virtualKey = VirtualKeyOfButton(button);
    event.time = time;
    event.alt = IsAsyncDown(win::VK_MENU);
    event.control = IsAsyncDown(win::VK_CONTROL);
    if (!Push(event))
        return false;
    cursor_ = point;
    Apply(asyncKeys_, event.virtualKey, down);
    return true;
}

bool InputQueue::Key(win::UINT virtualKey, bool down, win::DWORD time)
{
    InputEvent event;
    event.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    event.virtualKey = virtualKey & 0xFF;
    // Read before Apply runs, or a first press would look like a repeat. The alt flag is read
    // early too, so the event that releases Alt still carries it.
    event.wasDown = IsAsyncDown(virtualKey);
    event.point = cursor_;
    event.time = time;
    event.alt = IsAsyncDown(win::VK_MENU) || (virtualKey == win::VK_MENU && down);
    event.control = IsAsyncDown(win::VK_CONTROL) || (virtualKey == win::VK_CONTROL && down);
    if (!Push(event))
        return false;
    Apply(asyncKeys_, virtualKey, down);
    return true;
}

bool InputQueue::Character(char character, win::DWORD time)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Character;
    event.character = character;
    event.point = cursor_;
    event.time = time;
    return Push(event);
}

void InputQueue::PopFront()
{
    // The queue must not be empty. The event is a reference into it, so it is used before
    // pop_front destroys it.
    const InputEvent& event = events_.front();
    switch (event.kind) {
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::KeyDown:
        Apply(keys_, event.virtualKey, true);
        break;
    case InputEvent::Kind::ButtonUp:
    case InputEvent::Kind::KeyUp:
        Apply(keys_, event.virtualKey, false);
        break;
    default:
        break;
    }
    events_.pop_front();
}

} // namespace velmora
