// The drives an emulator's configuration gives its DOS machine, read from the text of the
// configuration: the drive letters and the host folders or disk images behind them, as
// path text for the same checks a --drive option's path gets.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct EmulatorDrive {
    char letter = 'C'; // upper case
    std::string path;  // as written, a relative one joined to the configuration's folder
    int line = 0;      // where the configuration gives it, from 1

    friend bool operator==(const EmulatorDrive&, const EmulatorDrive&) = default;
};

// A configuration that gives a drive in a way that Velmora cannot edit as the emulator
// would see it.
class EmulatorConfigError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The drives that the [autoexec] lines of a DOSBox configuration mount, as DOSBox would:
// "mount L PATH" (a folder) and "imgmount L IMAGE" (a disk image; of several images, the
// first), commands and letters in either case, paths in quotes where they hold blanks,
// options anywhere. Left out, as DOSBox gives no editable DOS drive for them: a boot drive
// number in place of a letter (imgmount 2 ...), "-fs none", CD-ROM drives ("-t cdrom",
// "-t iso"), a second mount of a letter already mounted (DOSBox refuses it), and a letter
// unmounted again ("mount -u L"). An overlay ("-t overlay") is refused: the emulator reads
// its files over the folder below, so an edit there would go unseen.
std::vector<EmulatorDrive> DosBoxDrives(std::string_view config, const std::filesystem::path& folder);

// The hard disk images of an 86Box configuration: hdd_01_fn as C:, hdd_02_fn as D:, and
// so on, from its [Hard disks] section.
std::vector<EmulatorDrive> EightySixBoxDrives(std::string_view config, const std::filesystem::path& folder);

} // namespace velmora
