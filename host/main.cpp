// The velmora command: the Control Panel session, and the subcommands for the shell.
#include "host/HostOptions.h"
#include "host/ProfileCommand.h"
#include "host/VelmoraCommand.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "profile") == 0)
        return velmora::RunProfileCommand(argc - 2, argv + 2);
    velmora::CommandLine commandLine =
        velmora::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (!commandLine.options)
        return commandLine.exitStatus;
    return velmora::RunVelmora(*commandLine.options, std::cerr);
}
