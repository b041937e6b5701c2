// The session's own drive C, made from the project's template Windows installation on the
// first start and left alone from then on.
#pragma once

#include <filesystem>

namespace velmora {

// $XDG_DATA_HOME/velmora/drive_c, or ~/.local/share/velmora/drive_c when XDG_DATA_HOME is
// unset, empty or relative. Throws std::runtime_error when HOME is needed and unset.
std::filesystem::path DefaultDriveCFolder();

// Creates driveC as a copy of templateFolder unless it exists; an existing folder is
// never touched. The copy is made beside it and renamed into place, so a failed first
// start leaves nothing half-made. Returns whether it was created. Throws
// std::runtime_error naming the folder on failure, or when driveC exists as a file.
bool EnsureDriveC(const std::filesystem::path& driveC, const std::filesystem::path& templateFolder);

} // namespace velmora
