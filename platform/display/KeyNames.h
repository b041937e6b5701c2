// Key names as scripts write them ("Enter", "Shift+Tab", "Alt+H", "F1", "a") and the
// Windows virtual-key codes they stand for.
#pragma once

#include "platform/display/ScriptCommand.h"

#include <optional>
#include <string_view>

namespace velmora {

// Names and modifiers are matched without regard to case; a single letter names its key
// whatever its case ("a" and "A" are both the A key; Shift+A is the capital). Modifiers
// are Shift, Ctrl (or Control) and Alt, joined to the key with "+"; alone they name their
// own key ("Alt" presses and releases Alt). Nothing is returned for an unknown name or an
// empty part ("Shift+", "+").
std::optional<KeyCombo> ParseKeyCombo(std::string_view text);

// The virtual-key code of one key name, without modifiers.
std::optional<win::UINT> VirtualKeyFromName(std::string_view name);

} // namespace velmora
