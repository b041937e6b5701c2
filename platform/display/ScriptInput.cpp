// Script commands turned into the window system's input events.
#include "platform/display/ScriptInput.h"

#include "platform/user/VirtualKeys.h"
#include "platform/user/WinUser.h"
#include "platform/user/WindowSystem.h"
#include "platform/user/internal/KeyboardLayout.h"

namespace velmora {
namespace {

// Carries out one parsed command by injecting mouse and key events into the given window system.
// InjectScriptInput picks the helper by verb. Mouse verbs go through MoveTo first, so a button
// event names a point the pointer has already been sent to, while Key and Type meet in PressKey.
// Nothing is remembered between calls, so a Down command leaves the release to a later Up command.
PointerButton ButtonOf(MouseButton button)
{
    switch (button) {
    case MouseButton::Right:
        return PointerButton::Right;
    case MouseButton::Middle:
        return PointerButton::Middle;
    case MouseButton::Left:
        break;
    }
    return PointerButton::Left;
}

// Modifiers are released in the reverse of the order they were pressed, so the presses nest:
// Shift+Alt+F1 gives Shift down, Alt down, F1 down, F1 up, Alt up, Shift up.
void PressKey(WindowSystem& windows, const KeyCombo& combo)
{
    if (combo.shift)
        windows.InjectKey(win::VK_SHIFT, true);
    if (combo.control)
        windows.InjectKey(win::VK_CONTROL, true);
    if (combo.alt)
        windows.InjectKey(win::VK_MENU, true);
    windows.InjectKey(combo.virtualKey, true);
    windows.InjectKey(combo.virtualKey, false);
    if (combo.alt)
        windows.InjectKey(win::VK_MENU, false);
    if (combo.control)
        windows.InjectKey(win::VK_CONTROL, false);
    if (combo.shift)
        windows.InjectKey(win::VK_SHIFT, false);
}

void Type(WindowSystem& windows, const std::string& text)
{
    for (char character : text) {
        // A character without a key goes in alone, with no key press or release around it. Strokes
        // from the layout carry Shift and Ctrl but no Alt, hence the false.
        if (std::optional<KeyStroke> stroke = KeyOfCharacter(character))
            PressKey(windows, KeyCombo{stroke->virtualKey, stroke->shift, stroke->control, false});
        else
            windows.InjectCharacter(character);
    }
}

// A mouse only reports a move when it has moved.
void MoveTo(WindowSystem& windows, int x, int y)
{
    win::POINT pointer{};
    win::GetCursorPos(&pointer);
    if (pointer.x != x || pointer.y != y)
        windows.InjectMouseMove(x, y);
}

void Click(WindowSystem& windows, const ScriptCommand& command, int times)
{
    MoveTo(windows, command.x, command.y);
    // A double click is press, release, press, release at one point, with no second move between
    // the clicks.
    for (int i = 0; i < times; ++i) {
        windows.InjectMouseButton(command.x, command.y, ButtonOf(command.button), true);
        windows.InjectMouseButton(command.x, command.y, ButtonOf(command.button), false);
    }
}

} // namespace

void InjectScriptInput(WindowSystem& windows, const ScriptCommand& command)
{
    switch (command.verb) {
    case ScriptVerb::Move:
        MoveTo(windows, command.x, command.y);
        break;
    case ScriptVerb::Click:
        Click(windows, command, 1);
        break;
    case ScriptVerb::DoubleClick:
        Click(windows, command, 2);
        break;
    case ScriptVerb::Down:
    case ScriptVerb::Up:
        MoveTo(windows, command.x, command.y);
        windows.InjectMouseButton(command.x, command.y, ButtonOf(command.button), command.verb == ScriptVerb::Down);
        break;
    case ScriptVerb::Key:
        PressKey(windows, command.key);
        break;
    case ScriptVerb::Type:
        Type(windows, command.text);
        break;
    case ScriptVerb::Wait:
    case ScriptVerb::Screenshot:
    case ScriptVerb::Dump:
    case ScriptVerb::Quit:
        break;
    }
}

} // namespace velmora
