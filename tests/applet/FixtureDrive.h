// A drive C for one test: a copy of the fixture installation (WIN.INI, SYSTEM.INI and
// PROGMAN.INI as a user's Windows 3.1 has them, no tarnwick.ini), so that a test may let
// the applet write to it.
#pragma once

#include "tests/support/TestFolder.h"

#include <filesystem>

namespace velmora::testing {

// The fixture's Windows directory is WINDOWS in the folder given (by default the lived-in
// installation).
inline std::filesystem::path CopyFixtureDrive(const TestFolder& folder,
                                              const std::filesystem::path& fixture = APPLET_FIXTURE_DIR)
{
    std::filesystem::path drive = folder.Path("drive_c");
    std::filesystem::create_directories(drive);
    std::filesystem::copy(fixture / "WINDOWS", drive / "WINDOWS", std::filesystem::copy_options::recursive);
    return drive;
}

} // namespace velmora::testing
