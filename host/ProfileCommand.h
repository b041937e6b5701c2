// velmora profile get|set: the profile service from the shell.
#pragma once

namespace velmora {

// Takes the arguments after "profile"; returns the process exit status.
int RunProfileCommand(int argc, char** argv);

} // namespace velmora
