// SDL's keys turned into Windows virtual-key codes.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <SDL_keycode.h>

#include <optional>

namespace velmora {

// The virtual key of an SDL key, or none for a key Windows 3.1 has no code for. Letters
// and digits come from the key's symbol, so the host's keyboard layout decides which key
// is 'Z'; other printable symbols map to the US key that types them; the keypad, the
// function keys and the modifiers (either side) map by what they are.
std::optional<win::UINT> VirtualKeyOfSdlKey(SDL_Keycode key);

} // namespace velmora
