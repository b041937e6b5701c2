// The velmora command's options, read and checked before anything starts.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct DriveOption {
    char letter = 'C';            // upper case
    std::filesystem::path folder; // an existing folder, "~/" expanded

    friend bool operator==(const DriveOption&, const DriveOption&) = default;
};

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
