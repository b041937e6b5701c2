// Where the dialog's tabs and buttons are in the 640 x 480 headless session, for scripts.
#pragma once

namespace velmora::testing {

// Tab and button places in the 640 x 480 session (the dialog opens centred), as script
// lines.
namespace places {
inline constexpr const char* WindowsTab = "click 181 122\n";
inline constexpr const char* SystemTab = "click 336 122\n";
inline constexpr const char* ProgmanTab = "click 458 122\n";
inline constexpr const char* HelpTab = "click 181 103\n";
inline constexpr const char* HintsBox = "click 469 390\n";
inline constexpr const char* OkButton = "click 151 381\n";
inline constexpr const char* CancelButton = "click 224 381\n";
} // namespace places

} // namespace velmora::testing
