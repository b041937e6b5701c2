// Until the session exists, velmora draws a picture of the graphics layer's work.
#pragma once

namespace velmora {

// Takes the command's arguments; returns the process exit status.
int RunTestPicture(int argc, char** argv);

} // namespace velmora
