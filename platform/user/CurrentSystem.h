// How the Windows functions reach the running window system and its window records.
#pragma once

#include "platform/user/WindowSystem.h"

namespace win::current {

// Null when no window system runs: every function then answers as for a bad handle.
inline velmora::WindowSystem* System() { return velmora::WindowSystem::Current(); }
inline velmora::Window* Find(HWND hwnd) { return velmora::WindowSystem::FindCurrent(hwnd); }

} // namespace win::current
