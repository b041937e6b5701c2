// Opening the applet (CPL_DBLCLK): the Velmora dialog, created, run modally and
// destroyed; returns once the dialog has closed, however it was closed.
#pragma once

namespace velmora {

void RunVelmoraDialog();

} // namespace velmora
