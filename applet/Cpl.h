// The Control Panel applet protocol as this Linux build speaks it: the messages, the
// applet description record and the two entries an applet library exports with C
// linkage. Shared by the Control Panel host and by every applet library.
#pragma once

#include "platform/kernel/WinTypes.h"

#include <cstddef>
#include <cstdint>

namespace win {

inline constexpr UINT CPL_INIT = 1;
inline constexpr UINT CPL_GETCOUNT = 2;
inline constexpr UINT CPL_INQUIRE = 3;
inline constexpr UINT CPL_SELECT = 4;
inline constexpr UINT CPL_DBLCLK = 5;
inline constexpr UINT CPL_STOP = 6;
inline constexpr UINT CPL_EXIT = 7;
inline constexpr UINT CPL_NEWINQUIRE = 8;

// Exit types handed to WEP.
inline constexpr std::int16_t WEP_FREE_DLL = 0;
inline constexpr std::int16_t WEP_SYSTEM_EXIT = 1;

// The record CPL_NEWINQUIRE fills, 242 bytes, little-endian, no padding: lParam2 of that
// message points at one. The host reads it back field by field at these offsets, so an
// applet may equally write the bytes itself.
#pragma pack(push, 2)
struct NEWCPLINFO {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHelpContext;
    LONG lData;
    HICON hIcon;
    char szName[32];
    char szInfo[64];
    char szHelpFile[128];
};
#pragma pack(pop)

inline constexpr std::size_t NEWCPLINFO_SIZE = 242;
static_assert(sizeof(NEWCPLINFO) == NEWCPLINFO_SIZE);
static_assert(offsetof(NEWCPLINFO, dwFlags) == 4);
static_assert(offsetof(NEWCPLINFO, dwHelpContext) == 8);
static_assert(offsetof(NEWCPLINFO, lData) == 12);
static_assert(offsetof(NEWCPLINFO, hIcon) == 16);
static_assert(offsetof(NEWCPLINFO, szName) == 18);
static_assert(offsetof(NEWCPLINFO, szInfo) == 50);
static_assert(offsetof(NEWCPLINFO, szHelpFile) == 114);

// CPLAPPLET(hwndCPL, uMsg, lParam1, lParam2): lParam1 and lParam2 are pointer-sized so
// that lParam2 of CPL_NEWINQUIRE can carry the record's address.
using APPLET_PROC = LONG (*)(HWND hwndCPL, UINT uMsg, LPARAM lParam1, LPARAM lParam2);

// WEP(exitType): runs the library's exit steps before it is unloaded; answers 1.
using WEP_PROC = std::int16_t (*)(std::int16_t exitType);

// The names the host looks up with dlsym.
inline constexpr const char* CplAppletEntryName = "CPLAPPLET";
inline constexpr const char* WepEntryName = "WEP";

} // namespace win

// What an applet library defines. Declared visible here, so that a library built with
// hidden visibility still exports exactly these two.
extern "C" {
__attribute__((visibility("default"))) win::LONG CPLAPPLET(win::HWND hwndCPL, win::UINT uMsg, win::LPARAM lParam1,
                                                           win::LPARAM lParam2);
__attribute__((visibility("default"))) std::int16_t WEP(std::int16_t exitType);
}
