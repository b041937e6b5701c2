// Text typed as a person types it, one key a character (Shift held for the shifted
// ones), queued as display steps; a character no key makes arrives as itself.
#pragma once

#include "tests/platform/user/TestDisplay.h"

#include <string_view>

namespace velmora::test {

void TypeText(TestDisplay& display, std::string_view text);

} // namespace velmora::test
