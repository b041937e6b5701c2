// SDL key symbols to virtual keys: a table for the named keys, ranges for the rest.
#include "platform/display/SdlKeys.h"

#include "platform/user/VirtualKeys.h"
#include "platform/user/internal/KeyboardLayout.h"

#include <utility>

namespace velmora {
namespace {

using namespace win;

// A table laid out by hand in columns; clang-format would give every key a line.
// clang-format off
constexpr std::pair<SDL_Keycode, UINT> NamedKeys[] = {
    {SDLK_RETURN, VK_RETURN},     {SDLK_KP_ENTER, VK_RETURN},   {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_BACKSPACE, VK_BACK},    {SDLK_TAB, VK_TAB},           {SDLK_SPACE, VK_SPACE},
    {SDLK_CAPSLOCK, VK_CAPITAL},  {SDLK_PRINTSCREEN, VK_SNAPSHOT}, {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_PAUSE, VK_PAUSE},       {SDLK_INSERT, VK_INSERT},     {SDLK_HOME, VK_HOME},
    {SDLK_PAGEUP, VK_PRIOR},      {SDLK_DELETE, VK_DELETE},     {SDLK_END, VK_END},
    {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_RIGHT, VK_RIGHT},       {SDLK_LEFT, VK_LEFT},
    {SDLK_DOWN, VK_DOWN},         {SDLK_UP, VK_UP},             {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_KP_DIVIDE, VK_DIVIDE},  {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PLUS, VK_ADD},       {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},      {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},         {SDLK_RALT, VK_MENU},
    {SDLK_HELP, VK_HELP},         {SDLK_SELECT, VK_SELECT},     {SDLK_EXECUTE, VK_EXECUTE},
    {SDLK_CLEAR, VK_CLEAR},       {SDLK_KP_CLEAR, VK_CLEAR},    {SDLK_CANCEL, VK_CANCEL},
};
// clang-format on

} // namespace

// The first match wins: runs of consecutive codes, then the table, then the keyboard layout. A key
// found in none of them gives nothing, and SdlDisplay::HandleKey then ignores its event.
std::optional<win::UINT> VirtualKeyOfSdlKey(SDL_Keycode key)
{
    // SDL names letter keys by their lower-case character, virtual keys by the capital: SDLK_c is
    // 2 past SDLK_a and gives 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<win::UINT>('A' + (key - SDLK_a));
    // Digit keys have their ASCII code in both systems, so no shift is needed.
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<win::UINT>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<win::UINT>(VK_F1 + (key - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it has its own table entry; keypad 5 gives VK_NUMPAD0
    // + 1 + 4.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<win::UINT>(VK_NUMPAD0 + 1 + (key - SDLK_KP_1));
    for (const auto& [sdl, virtualKey] : NamedKeys)
        if (sdl == key)
            return virtualKey;
    // Mostly punctuation gets this far. The bounds keep the cast to char from cutting off SDL's
    // large codes for keys without a character. The stroke's Shift and Ctrl are dropped, because
    // only the key is asked for.
    if (key > 0x20 && key < 0x7F)
        if (std::optional<KeyStroke> stroke = KeyOfCharacter(static_cast<char>(key)))
            return stroke->virtualKey;
    return std::nullopt;
}

} // namespace velmora
