// Script input as a person would make it: a click is a move, a press and a release; a key
// combination presses its modifiers around the key; typed text goes key by key where the
// keyboard has a key for the character.
#pragma once

#include "platform/display/ScriptCommand.h"

namespace velmora {

class WindowSystem;

// Injects the input of a mouse, key or type command; other commands inject nothing.
void InjectScriptInput(WindowSystem& windows, const ScriptCommand& command);

} // namespace velmora
