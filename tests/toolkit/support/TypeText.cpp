// Typing through the keyboard layout, so that the keys pass the form's dialog-key test
// and TranslateMessage before the control sees their characters.
#include "tests/toolkit/support/TypeText.h"

#include "platform/user/WinUser.h"

#include <string>

namespace velmora::test {

void TypeText(TestDisplay& display, std::string_view text)
{
    display.Then([typed = std::string(text)](WindowSystem& system) {
        for (char character : typed) {
            win::UINT stroke = win::VkKeyScan(static_cast<unsigned char>(character));
            if (stroke == 0xFFFF) {
                system.InjectCharacter(character);
                continue;
            }
            const bool shift = (stroke & 0x0100) != 0;
            const bool control = (stroke & 0x0200) != 0;
            if (shift)
                system.InjectKey(win::VK_SHIFT, true);
            if (control)
                system.InjectKey(win::VK_CONTROL, true);
            system.InjectKey(stroke & 0xFF, true);
            system.InjectKey(stroke & 0xFF, false);
            if (control)
                system.InjectKey(win::VK_CONTROL, false);
            if (shift)
                system.InjectKey(win::VK_SHIFT, false);
        }
    });
}

} // namespace velmora::test
