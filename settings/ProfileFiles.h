// The four profile handles of an open dialog (WIN.INI, SYSTEM.INI, PROGMAN.INI and the
// applet's own tarnwick.ini, all in the Windows directory), where their files are, and
// their creation and release, which the dialog's creation and close handlers call.
#pragma once

#include "settings/ProfileFile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Which file a setting lives in; the system parameters are no file but are reached the
// same way by the settings catalogue.
enum class SettingFile { WinIni, SystemIni, ProgmanIni, OwnIni, SystemParameters };

// The four handles; each is empty outside the time between CreateProfileFiles and
// ReleaseProfileFiles.
extern std::optional<ProfileFile> WinIni;
extern std::optional<ProfileFile> SystemIni;
extern std::optional<ProfileFile> ProgmanIni;
extern std::optional<ProfileFile> OwnIni;

inline constexpr std::array<std::string_view, 4> ProfileFileNames = {"win.ini", "system.ini", "progman.ini",
                                                                     "tarnwick.ini"};

// The full DOS paths of the four files, in the order of ProfileFileNames: the Windows
// directory as GetWindowsDirectory gives it to a 144-byte buffer, a backslash after it
// unless it is a root such as C:\ (3 characters), the file name; each cut to 255
// characters. Nothing checks that the folder or the files exist.
std::array<std::string, 4> LocateProfileFiles();

// Locates the files and creates WinIni, SystemIni, ProgmanIni and OwnIni in this order.
void CreateProfileFiles();

// Releases WinIni, SystemIni, ProgmanIni and OwnIni in this order, each one that exists.
void ReleaseProfileFiles();

// The handle of a file; empty for SystemParameters and for a handle not created.
const std::optional<ProfileFile>& ProfileHandle(SettingFile file);

} // namespace velmora
