// The velmora command: the Control Panel session, and the subcommands for the shell.
#include "host/HostOptions.h"
#include "host/ProfileCommand.h"
#include "host/VelmoraCommand.h"
#include "platform/kernel/WindowsDirectory.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The options that take no value.
bool IsFlag(const char* argument)
{
    for (const char* flag : {"--headless", "--fullscreen", "--help", "-h", "--version"})
        if (std::strcmp(argument, flag) == 0)
            return true;
    return false;
}

// Where the subcommand starts: the first "profile" that is no option's value. Options
// before it (such as --drive) set up the drives its DOS paths go through.
int SubcommandAt(int argc, char** argv)
{
    for (int at = 1; at < argc; ++at) {
        if (std::strcmp(argv[at], "profile") == 0)
            return at;
        if (argv[at][0] != '-')
            return argc;
        if (std::strchr(argv[at], '=') == nullptr && !IsFlag(argv[at]))
            ++at; // the option's value
    }
    return argc;
}

int RunSubcommand(int at, int argc, char** argv)
{
    if (at > 1) {
        velmora::CommandLine commandLine =
            velmora::ParseCommandLine(std::vector<std::string>(argv + 1, argv + at), std::cout, std::cerr);
        if (!commandLine.options)
            return commandLine.exitStatus;
        try {
            velmora::MapGivenDrives(*commandLine.options);
            velmora::SetWindowsDirectory(commandLine.options->windowsDirectory);
        } catch (const std::exception& error) {
            std::cerr << "velmora: " << error.what() << '\n';
            return 2;
        }
    }
    return velmora::RunProfileCommand(argc - at - 1, argv + at + 1);
}

} // namespace

int main(int argc, char** argv)
{
    int subcommand = SubcommandAt(argc, argv);
    if (subcommand < argc)
        return RunSubcommand(subcommand, argc, argv);
    velmora::CommandLine commandLine =
        velmora::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (!commandLine.options)
        return commandLine.exitStatus;
    return velmora::RunVelmora(*commandLine.options, std::cerr);
}
