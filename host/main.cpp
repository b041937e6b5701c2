// The velmora command: the Control Panel session, and the subcommands for the shell.
#include "host/ProfileCommand.h"
#include "host/TestPicture.h"

#include <cstring>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "profile") == 0)
        return velmora::RunProfileCommand(argc - 2, argv + 2);
    return velmora::RunTestPicture(argc - 1, argv + 1);
}
