// The dialog is the main dialog unit's; until the library carries it, opening the applet
// shows nothing and returns at once.
#include "applet/VelmoraDialog.h"

namespace velmora {

void RunVelmoraDialog()
{
}

} // namespace velmora
