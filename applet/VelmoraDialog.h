// Opening the applet (CPL_DBLCLK): the Velmora dialog, created, run modally and
// destroyed; returns once the dialog has closed, however it was closed.
#pragma once

namespace velmora {

class TForm1;

// The open dialog, while one is open.
extern TForm1* Form1;

void RunVelmoraDialog();

} // namespace velmora
