// The velmora command: the Control Panel session, and the subcommands for the shell.
#include "host/HostOptions.h"
#include "host/VelmoraCommand.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    velmora::CommandLine commandLine =
        velmora::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (!commandLine.options)
        return commandLine.exitStatus;
    if (!commandLine.options->command.empty())
        return velmora::RunSubcommand(*commandLine.options, std::cin, std::cout, std::cerr);
    return velmora::RunVelmora(*commandLine.options, std::cerr);
}
