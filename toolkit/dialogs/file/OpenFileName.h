// The common dialog GetOpenFileName: Windows 3.1's "Open" dialog over the session's DOS
// drives, and the record a program describes it with. The dialog is modal to the task
// like a message box; it answers the chosen file as a full DOS path in lower case.
#pragma once

#include "platform/kernel/DosPath.h"
#include "platform/user/WinUser.h"

namespace win {

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// What CommDlgExtendedError answers after GetOpenFileName returned FALSE: 0 when the
// user cancelled.
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner{};
    HINSTANCE hInstance{};
    // Pairs of NUL-terminated texts, a description and its patterns ("*.exe;*.com"),
    // ended by an empty text: "Programs\0*.exe\0All Files (*.*)\0*.*\0\0". Null: no list.
    const char* lpstrFilter = nullptr;
    // The pair selected when the dialog opens, from 1; on return the pair in use.
    DWORD nFilterIndex = 0;
    // In: the starting name (a name, a path or a pattern), NUL-terminated. Out: the full
    // path chosen, at most nMaxFile - 1 characters.
    char* lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    // Out, when given: the chosen file's name and extension alone.
    char* lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    // Where the dialog starts; null for the task's current directory.
    const char* lpstrInitialDir = nullptr;
    // The caption; null for "Open".
    const char* lpstrTitle = nullptr;
    DWORD Flags = 0;
    // Out: where the name and the extension begin in lpstrFile.
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    // Added to a name typed without an extension; null for none.
    const char* lpstrDefExt = nullptr;
};

// Runs the dialog. TRUE when the user chose a file: lpstrFile holds its path (and Flags
// OFN_READONLY as the Read Only box was left). FALSE when the user cancelled or the
// dialog could not open; the buffer is then unchanged.
BOOL GetOpenFileName(OPENFILENAME* openFileName);

DWORD CommDlgExtendedError();

} // namespace win

namespace velmora {

// The directory a file-open dialog of the current task starts in when it is given none:
// the directory of the file last chosen in one (unless OFN_NOCHANGEDIR), at first the
// Windows directory. The kernel keeps no current directory; this is the dialogs' own.
DosPath TaskCurrentDirectory();
void SetTaskCurrentDirectory(const DosPath& directory);

} // namespace velmora
