// Working a box or dialog that is up as a user would: finding its windows by class and
// text, as a dump shows them, and clicking at their middles.
#pragma once

#include "platform/user/WinUser.h"
#include "platform/user/WindowSystem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

std::string ClassNameOf(win::HWND hwnd);
std::string WindowTextOf(win::HWND hwnd);

// The windows of the subtree under `root` (root itself not included), depth first in
// z-order.
std::vector<win::HWND> Descendants(win::HWND root);

// The first window of the subtree under `root` of that class and, if given, that text;
// a null handle when there is none.
win::HWND FindInTree(win::HWND root, std::string_view className, std::optional<std::string_view> text = {});

// The middle of a window, in screen coordinates.
win::POINT MiddleOf(win::HWND hwnd);

void ClickAt(WindowSystem& system, win::POINT point, PointerButton button = PointerButton::Left);
void DoubleClickAt(WindowSystem& system, win::POINT point);

// Clicks the push button with this caption in the active window; fails the test when
// there is none.
void ClickButton(WindowSystem& system, std::string_view caption);

// Types the characters into the focus window.
void TypeText(WindowSystem& system, std::string_view text);

// Writes the screen as it is now to test-output/<name>.png in the build folder (for a
// step, which runs when the screen is fully painted).
void SaveScreen(WindowSystem& system, const std::string& name);

} // namespace velmora::test
