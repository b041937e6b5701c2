// The settings the window system keeps for the session: icon-title wrapping, the warning
// beep and the double-click time. They are read from WIN.INI when the session starts, and
// written back there when a program asks for it (SPIF_UPDATEINIFILE), so that they
// survive the session as on Windows.
#pragma once

#include "platform/kernel/WinTypes.h"

namespace velmora {

class SystemParameters {
public:
    static constexpr win::UINT DefaultDoubleClickTime = 500;

    // [desktop] IconTitleWrap (default on), [windows] Beep (default yes) and
    // [windows] DoubleClickSpeed from WIN.INI.
    void Load();

    bool IconTitleWrap() const { return iconTitleWrap_; }
    // False when WIN.INI was to be updated and could not be.
    bool SetIconTitleWrap(bool wrap, bool updateIniFile);
    bool Beep() const { return beep_; }
    bool SetBeep(bool beep, bool updateIniFile);
    win::UINT DoubleClickTime() const { return doubleClickTime_; }
    void SetDoubleClickTime(win::UINT milliseconds);

private:
    bool iconTitleWrap_ = true;
    bool beep_ = true;
    win::UINT doubleClickTime_ = DefaultDoubleClickTime;
};

} // namespace velmora
