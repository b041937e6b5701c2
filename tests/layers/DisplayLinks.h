// Who may link the display library: only the host, of everything from the toolkit up. The
// toolkit and the applet run on whatever display the host started; a test may start a
// headless one itself, so the test folders are not held to this.
#pragma once

#include <string_view>
#include <vector>

namespace velmora::layers {

// The layer folders whose CMake files may not link velmora_display.
std::vector<std::string_view> FoldersBarredFromDisplay();

// The lines (counted from 1) of a CMakeLists.txt text that name velmora_display other
// than in a comment.
std::vector<int> DisplayLinkLines(std::string_view cmakeText);

} // namespace velmora::layers
