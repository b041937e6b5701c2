// A registered window class: what windows of the class share.
#pragma once

#include "platform/user/WinUser.h"

#include <string>

namespace velmora {

struct WindowClass {
    std::string name;
    win::ATOM atom = 0;
    win::UINT style = 0;
    win::WNDPROC procedure = nullptr;
    int classExtraBytes = 0;
    int windowExtraBytes = 0;
    win::HINSTANCE instance{};
    win::HICON icon{};
    win::HCURSOR cursor{};
    win::HBRUSH background{};
    std::string menuName;
    bool neverActive = false; // the window system's menus: their windows never take the activation
    int windowCount = 0;      // live windows of the class; a class in use cannot be unregistered
};

} // namespace velmora
