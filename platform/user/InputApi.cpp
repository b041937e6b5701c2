// The Windows functions on focus, activation, capture, the keyboard, the pointer and the
// caret.
#include "platform/kernel/Task.h"
#include "platform/user/WindowSystem.h"
#include "platform/user/internal/KeyboardLayout.h"

#include <algorithm>

namespace win {
namespace {

using velmora::WindowSystem;

HWND HandleOf(const velmora::Window* window)
{
    return window ? window->handle : HWND{};
}

std::int16_t KeyStateWord(BYTE state, bool toggle)
{
    return static_cast<std::int16_t>(((state & 0x80) ? 0x8000 : 0) | (toggle && (state & 0x01) ? 1 : 0));
}

} // namespace

HWND SetFocus(HWND hwnd)
{
    WindowSystem* system = WindowSystem::Current();
    if (!system)
        return HWND{};
    velmora::Window* window = nullptr;
    if (hwnd != HWND{}) {
        window = WindowSystem::FindCurrent(hwnd);
        if (!window)
            return HWND{};
    }
    return HandleOf(system->Manager().SetFocus(window));
}

HWND GetFocus()
{
    WindowSystem* system = WindowSystem::Current();
    return system ? HandleOf(system->Manager().Focus()) : HWND{};
}

HWND SetActiveWindow(HWND hwnd)
{
    WindowSystem* system = WindowSystem::Current();
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!system || !window || window == system->Stack().Desktop())
        return HWND{};
    HWND previous = HandleOf(system->Manager().Active());
    system->Manager().Activate(system->Stack().TopLevelOf(window), WA_ACTIVE);
    return previous;
}

HWND GetActiveWindow()
{
    WindowSystem* system = WindowSystem::Current();
    return system ? HandleOf(system->Manager().Active()) : HWND{};
}

HWND SetCapture(HWND hwnd)
{
    WindowSystem* system = WindowSystem::Current();
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (!system || !window)
        return HWND{};
    return HandleOf(system->Manager().SetCapture(window));
}

void ReleaseCapture()
{
    if (WindowSystem* system = WindowSystem::Current())
        system->Manager().ReleaseCapture();
}

HWND GetCapture()
{
    WindowSystem* system = WindowSystem::Current();
    return system ? HandleOf(system->Manager().Capture()) : HWND{};
}

std::int16_t GetKeyState(int virtualKey)
{
    WindowSystem* system = WindowSystem::Current();
    return system ? KeyStateWord(system->Input().Keys()[static_cast<std::size_t>(virtualKey & 0xFF)], true) : 0;
}

std::int16_t GetAsyncKeyState(int virtualKey)
{
    WindowSystem* system = WindowSystem::Current();
    return system ? KeyStateWord(system->Input().AsyncKeys()[static_cast<std::size_t>(virtualKey & 0xFF)], false) : 0;
}

void GetKeyboardState(BYTE* keyStates)
{
    WindowSystem* system = WindowSystem::Current();
    if (system && keyStates)
        std::copy(system->Input().Keys().begin(), system->Input().Keys().end(), keyStates);
}

void SetKeyboardState(const BYTE* keyStates)
{
    WindowSystem* system = WindowSystem::Current();
    if (system && keyStates)
        std::copy(keyStates, keyStates + 256, system->Input().Keys().begin());
}

int ToAscii(UINT virtualKey, UINT, const BYTE* keyStates, DWORD* translated, UINT)
{
    if (!keyStates || !translated)
        return 0;
    std::optional<char> character =
        velmora::CharacterOfKey(virtualKey, (keyStates[VK_SHIFT] & 0x80) != 0, (keyStates[VK_CONTROL] & 0x80) != 0,
                                (keyStates[VK_CAPITAL] & 0x01) != 0);
    if (!character)
        return 0;
    *translated = static_cast<unsigned char>(*character);
    return 1;
}

UINT VkKeyScan(UINT character)
{
    std::optional<velmora::KeyStroke> key = velmora::KeyOfCharacter(static_cast<char>(character));
    if (!key)
        return 0xFFFF;
    return static_cast<UINT>(key->virtualKey | (key->shift ? 0x0100 : 0) | (key->control ? 0x0200 : 0));
}

UINT MapVirtualKey(UINT code, UINT mapType)
{
    switch (mapType) {
    case 0:
        return velmora::ScanCodeOfKey(code);
    case 1:
        return velmora::KeyOfScanCode(code);
    case 2: {
        std::optional<char> character = velmora::CharacterOfKey(code, false, false, false);
        return character ? static_cast<unsigned char>(*character) : 0;
    }
    default:
        return 0;
    }
}

void GetCursorPos(POINT* point)
{
    WindowSystem* system = WindowSystem::Current();
    if (point)
        *point = system ? system->Input().Cursor() : POINT{};
}

void SetCursorPos(int x, int y)
{
    if (WindowSystem* system = WindowSystem::Current())
        system->InjectMouseMove(x, y);
}

UINT GetDoubleClickTime()
{
    WindowSystem* system = WindowSystem::Current();
    return system ? system->Parameters().DoubleClickTime() : velmora::SystemParameters::DefaultDoubleClickTime;
}

void SetDoubleClickTime(UINT milliseconds)
{
    if (WindowSystem* system = WindowSystem::Current())
        system->Parameters().SetDoubleClickTime(milliseconds);
}

void CreateCaret(HWND hwnd, HBITMAP, int width, int height)
{
    velmora::Window* window = WindowSystem::FindCurrent(hwnd);
    if (window)
        WindowSystem::Current()->Caret().Create(window, width, height);
}

void DestroyCaret()
{
    if (WindowSystem* system = WindowSystem::Current())
        system->Caret().Destroy();
}

void ShowCaret(HWND hwnd)
{
    if (velmora::Window* window = WindowSystem::FindCurrent(hwnd))
        WindowSystem::Current()->Caret().Show(window);
}

void HideCaret(HWND hwnd)
{
    if (velmora::Window* window = WindowSystem::FindCurrent(hwnd))
        WindowSystem::Current()->Caret().Hide(window);
}

void SetCaretPos(int x, int y)
{
    if (WindowSystem* system = WindowSystem::Current())
        system->Caret().SetPosition({x, y});
}

void GetCaretPos(POINT* point)
{
    WindowSystem* system = WindowSystem::Current();
    if (point)
        *point = system ? system->Caret().Position() : POINT{};
}

void SetCaretBlinkTime(UINT milliseconds)
{
    if (WindowSystem* system = WindowSystem::Current())
        system->Caret().SetBlinkTime(milliseconds);
}

UINT GetCaretBlinkTime()
{
    WindowSystem* system = WindowSystem::Current();
    return system ? system->Caret().BlinkTime() : velmora::Caret::DefaultBlinkTime;
}

} // namespace win
