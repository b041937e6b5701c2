// The window tree as a script's "dump" writes it: JSON, one object a window, in z-order.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// What a dump shows of one window. Texts are in the session's character set
// (Windows-1252) and come out as UTF-8.
struct WindowDescription {
    std::string className;
    std::string name; // the toolkit control's name; empty for none
    std::string text;
    int left = 0; // screen coordinates, right and bottom exclusive
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool visible = false;
    bool enabled = false;
    bool focused = false;
    std::optional<bool> checked;
    std::optional<int> value;
    std::optional<int> itemIndex;
    std::optional<win::DWORD> color;         // a COLORREF: red in the low byte
    std::vector<WindowDescription> children; // in z-order, topmost first
};

// An array of window objects with keys in this order: class, name (only where there is
// one), text, rect [left, top, right, bottom], visible, enabled, focused, then checked,
// value, itemIndex, color ("#rrggbb") where they apply, and children where there are any.
nlohmann::ordered_json WindowTreeToJson(const std::vector<WindowDescription>& windows);

// Writes the dump, indented, to standard output for "-" or else to the file, which is
// replaced whole or not at all. Throws std::runtime_error naming the file on failure.
void WriteDump(const nlohmann::ordered_json& dump, const std::string& target);

} // namespace velmora
