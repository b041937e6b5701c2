// Reading and spelling flag texts.
#include "settings/FlagText.h"

#include "platform/kernel/AnsiCase.h"

#include <algorithm>
#include <array>

namespace velmora {

bool FlagIsOn(std::string_view text)
{
    constexpr std::array<std::string_view, 4> onTexts = {"TRUE", "yes", "on", "1"};
    return std::any_of(onTexts.begin(), onTexts.end(),
                       [text](std::string_view on) { return EqualsIgnoringAsciiCase(text, on); });
}

std::string_view FlagText(FlagSpelling spelling, bool on)
{
    switch (spelling) {
    case FlagSpelling::TrueFalse:
        return on ? "TRUE" : "FALSE";
    case FlagSpelling::YesNo:
        return on ? "YES" : "NO";
    case FlagSpelling::OnOff:
        return on ? "On" : "Off";
    case FlagSpelling::OneZero:
        return on ? "1" : "0";
    }
    return on ? "1" : "0";
}

} // namespace velmora
