// The velmora command's options, read and checked before anything starts.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

struct DriveOption {
    char letter = 'C';            // upper case
    std::filesystem::path path;   // an existing folder or disk image, "~/" expanded
    bool image = false;           // path is a disk image
    std::optional<int> partition; // of an image: the partition given with @N

    friend bool operator==(const DriveOption&, const DriveOption&) = default;
};

// A value that passed the command-line parser but not our checks; its text names the
// option and what is wrong.
class OptionError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The drive of letter (either case) at PATH or PATH@N: a host folder, or a disk image
// and, after "@", its partition. prefix begins every message and says where the value
// came from ("--drive C=x: ", "--dosbox-conf FILE, line 3: "). Throws OptionError.
DriveOption MakeDriveOption(const std::string& prefix, char letter, const std::string& path);

struct HostOptions {
    std::vector<DriveOption> drives; // as given; without C, the session uses its own drive C
    std::string windowsDirectory = "C:\\WINDOWS";
    int screenWidth = 640;
    int screenHeight = 480;
    int scale = 0;                              // 0: the largest whole factor that fits the desktop
    bool fullScreen = false;                    // the window opens full screen
    bool headless = false;                      // also set by --script
    std::string script;                         // empty: none; "-": standard input
    std::string open;                           // the applet opened at start; empty: the first
    std::vector<std::filesystem::path> applets; // empty: the project's own applet library
    // A subcommand (settings, backups, profile) and its arguments as given, every word
    // after the first one that is no option; empty for the session.
    std::vector<std::string> command;

    bool HasDrive(char letter) const;

    friend bool operator==(const HostOptions&, const HostOptions&) = default;
};

// Either options to run with, or the exit status for a command line that ends here:
// 0 after --help or --version (printed on out), 2 after a message on err.
struct CommandLine {
    std::optional<HostOptions> options;
    int exitStatus = 0;
};

// arguments are those after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace velmora
