// One table of the keys that make characters, walked both ways.
#include "platform/user/internal/KeyboardLayout.h"

#include "platform/user/VirtualKeys.h"

#include <array>

namespace velmora {
namespace {

struct CharacterKey {
    win::UINT virtualKey;
    char plain;
    char shifted;
};

// Tables laid out by hand, several keys to a line; clang-format would give every key a line.
// clang-format off
constexpr std::array CharacterKeys{
    CharacterKey{'0', '0', ')'}, CharacterKey{'1', '1', '!'}, CharacterKey{'2', '2', '@'},
    CharacterKey{'3', '3', '#'}, CharacterKey{'4', '4', '$'}, CharacterKey{'5', '5', '%'},
    CharacterKey{'6', '6', '^'}, CharacterKey{'7', '7', '&'}, CharacterKey{'8', '8', '*'},
    CharacterKey{'9', '9', '('}, CharacterKey{win::VK_SPACE, ' ', ' '},
    CharacterKey{win::VK_OEM_1, ';', ':'}, CharacterKey{win::VK_OEM_PLUS, '=', '+'},
    CharacterKey{win::VK_OEM_COMMA, ',', '<'}, CharacterKey{win::VK_OEM_MINUS, '-', '_'},
    CharacterKey{win::VK_OEM_PERIOD, '.', '>'}, CharacterKey{win::VK_OEM_2, '/', '?'},
    CharacterKey{win::VK_OEM_3, '`', '~'}, CharacterKey{win::VK_OEM_4, '[', '{'},
    CharacterKey{win::VK_OEM_5, '\\', '|'}, CharacterKey{win::VK_OEM_6, ']', '}'},
    CharacterKey{win::VK_OEM_7, '\'', '"'}, CharacterKey{win::VK_MULTIPLY, '*', '*'},
    CharacterKey{win::VK_ADD, '+', '+'}, CharacterKey{win::VK_SUBTRACT, '-', '-'},
    CharacterKey{win::VK_DECIMAL, '.', '.'}, CharacterKey{win::VK_DIVIDE, '/', '/'},
};

// Keys whose character is the same whatever the modifiers, Ctrl included.
struct ControlKey {
    win::UINT virtualKey;
    char character;
};

constexpr std::array ControlKeys{
    ControlKey{win::VK_BACK, '\b'},
    ControlKey{win::VK_TAB, '\t'},
    ControlKey{win::VK_RETURN, '\r'},
    ControlKey{win::VK_ESCAPE, '\x1B'},
};

struct ScanKey {
    win::UINT virtualKey;
    win::UINT scanCode;
};

constexpr std::array ScanKeys{
    ScanKey{win::VK_ESCAPE, 0x01}, ScanKey{'1', 0x02}, ScanKey{'2', 0x03}, ScanKey{'3', 0x04},
    ScanKey{'4', 0x05}, ScanKey{'5', 0x06}, ScanKey{'6', 0x07}, ScanKey{'7', 0x08},
    ScanKey{'8', 0x09}, ScanKey{'9', 0x0A}, ScanKey{'0', 0x0B}, ScanKey{win::VK_OEM_MINUS, 0x0C},
    ScanKey{win::VK_OEM_PLUS, 0x0D}, ScanKey{win::VK_BACK, 0x0E}, ScanKey{win::VK_TAB, 0x0F},
    ScanKey{'Q', 0x10}, ScanKey{'W', 0x11}, ScanKey{'E', 0x12}, ScanKey{'R', 0x13},
    ScanKey{'T', 0x14}, ScanKey{'Y', 0x15}, ScanKey{'U', 0x16}, ScanKey{'I', 0x17},
    ScanKey{'O', 0x18}, ScanKey{'P', 0x19}, ScanKey{win::VK_OEM_4, 0x1A}, ScanKey{win::VK_OEM_6, 0x1B},
    ScanKey{win::VK_RETURN, 0x1C}, ScanKey{win::VK_CONTROL, 0x1D}, ScanKey{'A', 0x1E}, ScanKey{'S', 0x1F},
    ScanKey{'D', 0x20}, ScanKey{'F', 0x21}, ScanKey{'G', 0x22}, ScanKey{'H', 0x23},
    ScanKey{'J', 0x24}, ScanKey{'K', 0x25}, ScanKey{'L', 0x26}, ScanKey{win::VK_OEM_1, 0x27},
    ScanKey{win::VK_OEM_7, 0x28}, ScanKey{win::VK_OEM_3, 0x29}, ScanKey{win::VK_SHIFT, 0x2A},
    ScanKey{win::VK_OEM_5, 0x2B}, ScanKey{'Z', 0x2C}, ScanKey{'X', 0x2D}, ScanKey{'C', 0x2E},
    ScanKey{'V', 0x2F}, ScanKey{'B', 0x30}, ScanKey{'N', 0x31}, ScanKey{'M', 0x32},
    ScanKey{win::VK_OEM_COMMA, 0x33}, ScanKey{win::VK_OEM_PERIOD, 0x34}, ScanKey{win::VK_OEM_2, 0x35},
    ScanKey{win::VK_MULTIPLY, 0x37}, ScanKey{win::VK_MENU, 0x38}, ScanKey{win::VK_SPACE, 0x39},
    ScanKey{win::VK_CAPITAL, 0x3A}, ScanKey{win::VK_F1, 0x3B}, ScanKey{win::VK_F2, 0x3C},
    ScanKey{win::VK_F3, 0x3D}, ScanKey{win::VK_F4, 0x3E}, ScanKey{win::VK_F5, 0x3F},
    ScanKey{win::VK_F6, 0x40}, ScanKey{win::VK_F7, 0x41}, ScanKey{win::VK_F8, 0x42},
    ScanKey{win::VK_F9, 0x43}, ScanKey{win::VK_F10, 0x44}, ScanKey{win::VK_NUMLOCK, 0x45},
    ScanKey{win::VK_SCROLL, 0x46}, ScanKey{win::VK_HOME, 0x47}, ScanKey{win::VK_UP, 0x48},
    ScanKey{win::VK_PRIOR, 0x49}, ScanKey{win::VK_SUBTRACT, 0x4A}, ScanKey{win::VK_LEFT, 0x4B},
    ScanKey{win::VK_CLEAR, 0x4C}, ScanKey{win::VK_RIGHT, 0x4D}, ScanKey{win::VK_ADD, 0x4E},
    ScanKey{win::VK_END, 0x4F}, ScanKey{win::VK_DOWN, 0x50}, ScanKey{win::VK_NEXT, 0x51},
    ScanKey{win::VK_INSERT, 0x52}, ScanKey{win::VK_DELETE, 0x53}, ScanKey{win::VK_F11, 0x57},
    ScanKey{win::VK_F12, 0x58},
};
// clang-format on

} // namespace

std::optional<char> CharacterOfKey(win::UINT virtualKey, bool shift, bool control, bool capsLock)
{
    for (const ControlKey& key : ControlKeys)
        if (key.virtualKey == virtualKey)
            return key.character;
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        if (control)
            return static_cast<char>(virtualKey - 'A' + 1);
        bool upper = shift != capsLock;
        return static_cast<char>(upper ? virtualKey : virtualKey - 'A' + 'a');
    }
    if (control)
        return std::nullopt;
    if (virtualKey >= win::VK_NUMPAD0 && virtualKey <= win::VK_NUMPAD9)
        return static_cast<char>('0' + (virtualKey - win::VK_NUMPAD0));
    for (const CharacterKey& key : CharacterKeys)
        if (key.virtualKey == virtualKey)
            return shift ? key.shifted : key.plain;
    return std::nullopt;
}

std::optional<KeyStroke> KeyOfCharacter(char character)
{
    if (character >= 'a' && character <= 'z')
        return KeyStroke{static_cast<win::UINT>(character - 'a' + 'A'), false, false};
    if (character >= 'A' && character <= 'Z')
        return KeyStroke{static_cast<win::UINT>(character), true, false};
    if (character >= 1 && character <= 26 && character != '\b' && character != '\t' && character != '\r')
        return KeyStroke{static_cast<win::UINT>('A' + character - 1), false, true};
    for (const ControlKey& key : ControlKeys)
        if (key.character == character)
            return KeyStroke{key.virtualKey, false, false};
    // The main block first, so that "*" is Shift+8 rather than the keypad's key.
    for (const CharacterKey& key : CharacterKeys) {
        if (key.virtualKey >= win::VK_MULTIPLY && key.virtualKey <= win::VK_DIVIDE)
            continue;
        if (key.plain == character)
            return KeyStroke{key.virtualKey, false, false};
        if (key.shifted == character)
            return KeyStroke{key.virtualKey, true, false};
    }
    return std::nullopt;
}

win::UINT ScanCodeOfKey(win::UINT virtualKey)
{
    if (virtualKey >= win::VK_NUMPAD0 && virtualKey <= win::VK_NUMPAD9) {
        constexpr std::array<win::UINT, 10> keypad{0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
        return keypad[virtualKey - win::VK_NUMPAD0];
    }
    for (const ScanKey& key : ScanKeys)
        if (key.virtualKey == virtualKey)
            return key.scanCode;
    return 0;
}

win::UINT KeyOfScanCode(win::UINT scanCode)
{
    for (const ScanKey& key : ScanKeys)
        if (key.scanCode == scanCode)
            return key.virtualKey;
    return 0;
}

bool IsExtendedKey(win::UINT virtualKey)
{
    switch (virtualKey) {
    case win::VK_PRIOR:
    case win::VK_NEXT:
    case win::VK_END:
    case win::VK_HOME:
    case win::VK_LEFT:
    case win::VK_UP:
    case win::VK_RIGHT:
    case win::VK_DOWN:
    case win::VK_INSERT:
    case win::VK_DELETE:
    case win::VK_DIVIDE:
        return true;
    default:
        return false;
    }
}

} // namespace velmora
