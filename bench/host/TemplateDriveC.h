// The host benchmarks' drive C: the template Windows directory copied once for the whole
// run into a temporary folder of its own, removed when the run ends.
#pragma once

#include "host/DriveC.h"
#include "host/InstallLayout.h"
#include "platform/kernel/DriveTable.h"
#include "platform/kernel/WindowsDirectory.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace velmora {

// Maps drive C to the run's copy (made on the first call, in a folder named after
// `runName` and the process) and sets the Windows directory to C:\WINDOWS.
inline void UseTemplateDriveC(const std::string& runName)
{
    // Removes the run's folder as the program ends. (A handler registered with atexit from
    // inside the path's own initialiser would run after the path was destroyed.)
    struct RunFolder {
        std::filesystem::path root;
        ~RunFolder()
        {
            std::error_code error;
            std::filesystem::remove_all(root, error);
        }
    };
    static const RunFolder run{std::filesystem::temp_directory_path() / (runName + "-" + std::to_string(::getpid()))};
    static const std::filesystem::path driveC = [] {
        std::filesystem::path folder = run.root / "drive_c";
        EnsureDriveC(folder, FindResourceFolder() / "drive_c");
        return folder;
    }();
    SessionDrives().Set('C', driveC);
    SetWindowsDirectory("C:\\WINDOWS");
}

} // namespace velmora
