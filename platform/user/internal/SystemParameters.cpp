// WIN.INI is read through the kernel's profile service, so its text rules (case, blanks,
// quotes) are those of every other profile read.
#include "platform/user/internal/SystemParameters.h"

#include "platform/kernel/PrivateProfile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace velmora {
namespace {

// Converts WIN.INI text into session settings and writes changes back. Load reads through
// ReadWinIni, with ReadSwitch folding the spellings of a switch into a bool; missing or unusable
// entries fall back to defaults. The switch setters change memory first and touch the file only on
// request.
std::string ReadWinIni(const char* section, const char* key, const char* defaultValue)
{
    char buffer[64] = {};
    win::GetProfileString(section, key, defaultValue, buffer, static_cast<int>(sizeof buffer));
    return buffer;
}

// Windows reads these switches as numbers or as yes/no, on/off, true/false.
bool ReadSwitch(const char* section, const char* key, bool defaultValue)
{
    std::string text = ReadWinIni(section, key, defaultValue ? "1" : "0");
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "yes" || text == "on" || text == "true")
        return true;
    if (text == "no" || text == "off" || text == "false")
        return false;
    int number = 0;
    // Parsing stops at the first character that is not part of the number, so "1x" is on. Text
    // without a leading number, or one too large for int, keeps the default.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} && end != text.data() ? number != 0 : defaultValue;
}

} // namespace

void SystemParameters::Load()
{
    iconTitleWrap_ = ReadSwitch("desktop", "IconTitleWrap", true);
    beep_ = ReadSwitch("windows", "Beep", true);
    std::string speed = ReadWinIni("windows", "DoubleClickSpeed", "");
    int milliseconds = 0;
    auto [end, error] = std::from_chars(speed.data(), speed.data() + speed.size(), milliseconds);
    // "9000" is capped to 5000, while "-5", "0", an empty entry or an overflowing number gives
    // 500.
    doubleClickTime_ = error == std::errc{} && end != speed.data() && milliseconds > 0
                           ? static_cast<win::UINT>(std::min(milliseconds, 5000))
                           : DefaultDoubleClickTime;
}

bool SystemParameters::SetIconTitleWrap(bool wrap, bool updateIniFile)
{
    // The new value holds for the session even if the write fails; the result reports only the
    // file.
    iconTitleWrap_ = wrap;
    return !updateIniFile || win::WriteProfileString("desktop", "IconTitleWrap", wrap ? "1" : "0");
}

bool SystemParameters::SetBeep(bool beep, bool updateIniFile)
{
    beep_ = beep;
    return !updateIniFile || win::WriteProfileString("windows", "Beep", beep ? "yes" : "no");
}

void SystemParameters::SetDoubleClickTime(win::UINT milliseconds)
{
    // Zero restores the default.
    doubleClickTime_ = milliseconds > 0 ? milliseconds : DefaultDoubleClickTime;
}

} // namespace velmora
