// One command of a session script: input to inject, time to pass, or output to write.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstdint>
#include <string>

namespace velmora {

enum class ScriptVerb { Move, Click, DoubleClick, Down, Up, Key, Type, Wait, Screenshot, Dump, Quit };

enum class MouseButton { Left, Right, Middle };

// A key with the modifiers held around it; virtualKey is a Windows virtual-key code.
struct KeyCombo {
    win::UINT virtualKey = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;

    friend bool operator==(const KeyCombo&, const KeyCombo&) = default;
};

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Quit;
    int line = 0; // 1-based line of the script it came from
    int x = 0;    // screen pixels, for the mouse verbs
    int y = 0;
    MouseButton button = MouseButton::Left;
    KeyCombo key;                   // for Key
    std::string text;               // Type: the text; Screenshot, Dump: the target ("-" = standard output)
    std::uint32_t milliseconds = 0; // for Wait

    friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};

} // namespace velmora
