// The US keyboard layout: which character a key makes with the modifiers held, which key
// makes a character, and the scan codes that key messages carry in their lParam.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <optional>

namespace velmora {

// The character of a key, or none for a key that makes none (arrows, F1, Shift...).
// Ctrl with a letter makes the control character (Ctrl+A is 1); Ctrl with other keys
// makes nothing. Caps Lock changes letters only.
std::optional<char> CharacterOfKey(win::UINT virtualKey, bool shift, bool control, bool capsLock);

struct KeyStroke {
    win::UINT virtualKey = 0;
    bool shift = false;
    bool control = false;
};

// The key that makes a character: the reverse of CharacterOfKey; none for a character
// the layout cannot type (most above 0x7F).
std::optional<KeyStroke> KeyOfCharacter(char character);

// The scan code of a key (set 1, as key messages report it), 0 when unknown.
win::UINT ScanCodeOfKey(win::UINT virtualKey);
win::UINT KeyOfScanCode(win::UINT scanCode);
// Keys of the extended block (arrows, Insert, Delete, Home, End, Page Up and Down).
bool IsExtendedKey(win::UINT virtualKey);

} // namespace velmora
