// Key names of scripts mapped to Windows virtual-key codes (US keyboard layout).
#include "platform/display/KeyNames.h"

#include "platform/kernel/AnsiCase.h"
#include "platform/user/VirtualKeys.h"

#include <array>
#include <cctype>
#include <string>

namespace velmora {
namespace {

struct NamedKey {
    std::string_view name;
    win::UINT virtualKey;
};

using namespace win;

// Alternative spellings sit side by side; the first is the one scripts are shown with.
constexpr std::array NamedKeys{
    NamedKey{"Enter", VK_RETURN},   NamedKey{"Return", VK_RETURN},    NamedKey{"Esc", VK_ESCAPE},
    NamedKey{"Escape", VK_ESCAPE},  NamedKey{"Tab", VK_TAB},          NamedKey{"Space", VK_SPACE},
    NamedKey{"Backspace", VK_BACK}, NamedKey{"Delete", VK_DELETE},    NamedKey{"Del", VK_DELETE},
    NamedKey{"Insert", VK_INSERT},  NamedKey{"Ins", VK_INSERT},       NamedKey{"Home", VK_HOME},
    NamedKey{"End", VK_END},        NamedKey{"PageUp", VK_PRIOR},     NamedKey{"PgUp", VK_PRIOR},
    NamedKey{"PageDown", VK_NEXT},  NamedKey{"PgDn", VK_NEXT},        NamedKey{"Left", VK_LEFT},
    NamedKey{"Up", VK_UP},          NamedKey{"Right", VK_RIGHT},      NamedKey{"Down", VK_DOWN},
    NamedKey{"Pause", VK_PAUSE},    NamedKey{"CapsLock", VK_CAPITAL}, NamedKey{"Shift", VK_SHIFT},
    NamedKey{"Ctrl", VK_CONTROL},   NamedKey{"Control", VK_CONTROL},  NamedKey{"Alt", VK_MENU},
};

// Punctuation keys of the US layout, named by their unshifted character.
constexpr std::array PunctuationKeys{
    NamedKey{";", VK_OEM_1},      NamedKey{"=", VK_OEM_PLUS}, NamedKey{",", VK_OEM_COMMA}, NamedKey{"-", VK_OEM_MINUS},
    NamedKey{".", VK_OEM_PERIOD}, NamedKey{"/", VK_OEM_2},    NamedKey{"`", VK_OEM_3},     NamedKey{"[", VK_OEM_4},
    NamedKey{"\\", VK_OEM_5},     NamedKey{"]", VK_OEM_6},    NamedKey{"'", VK_OEM_7},
};

std::optional<win::UINT> FunctionKey(std::string_view name)
{
    if (name.size() < 2 || name.size() > 3 || (name[0] != 'F' && name[0] != 'f'))
        return std::nullopt;
    int number = 0;
    for (char c : name.substr(1)) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (name[1] == '0' || number < 1 || number > 12)
        return std::nullopt;
    return static_cast<win::UINT>(win::VK_F1 + number - 1);
}

} // namespace

std::optional<win::UINT> VirtualKeyFromName(std::string_view name)
{
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        if (std::isalpha(c))
            return static_cast<win::UINT>(std::toupper(c));
        if (std::isdigit(c))
            return static_cast<win::UINT>(c);
        for (const NamedKey& key : PunctuationKeys)
            if (key.name == name)
                return key.virtualKey;
        return std::nullopt;
    }
    for (const NamedKey& key : NamedKeys)
        if (EqualsIgnoringAsciiCase(key.name, name))
            return key.virtualKey;
    return FunctionKey(name);
}

std::optional<KeyCombo> ParseKeyCombo(std::string_view text)
{
    KeyCombo combo;
    while (true) {
        std::size_t plus = text.find('+');
        std::string_view part = text.substr(0, plus);
        if (part.empty())
            return std::nullopt;
        if (plus == std::string_view::npos) {
            std::optional<win::UINT> key = VirtualKeyFromName(part);
            if (!key)
                return std::nullopt;
            combo.virtualKey = *key;
            return combo;
        }
        if (EqualsIgnoringAsciiCase(part, "Shift"))
            combo.shift = true;
        else if (EqualsIgnoringAsciiCase(part, "Ctrl") || EqualsIgnoringAsciiCase(part, "Control"))
            combo.control = true;
        else if (EqualsIgnoringAsciiCase(part, "Alt"))
            combo.alt = true;
        else
            return std::nullopt;
        text.remove_prefix(plus + 1);
    }
}

} // namespace velmora
