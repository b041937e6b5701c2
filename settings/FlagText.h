// Flags as profile texts: which stored texts count as on, and the four spellings in which
// the applet writes a flag back.
#pragma once

#include <string_view>

namespace velmora {

// On exactly for "TRUE", "yes", "on" or "1", the letters compared without regard to case;
// anything else, blanks around the word included, is off.
bool FlagIsOn(std::string_view text);

enum class FlagSpelling { TrueFalse, YesNo, OnOff, OneZero };

// "TRUE"/"FALSE", "YES"/"NO", "On"/"Off", "1"/"0".
std::string_view FlagText(FlagSpelling spelling, bool on);

} // namespace velmora
