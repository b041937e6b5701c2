// Draws the Control Panel's client area: each applet's icon with its name beneath, the
// selected one's name highlighted, and the status line with the selected applet's
// description.
#pragma once

#include "host/AppletLibrary.h"
#include "host/ControlPanelLayout.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/WinUser.h"

#include <vector>

namespace velmora {

// The font of icon titles: MS Sans Serif, 8 point.
win::HFONT CreateIconTitleFont();

void PaintControlPanel(win::HDC dc, const ControlPanelLayout& layout, const std::vector<const AppletInfo*>& applets,
                       std::size_t selected);

} // namespace velmora
