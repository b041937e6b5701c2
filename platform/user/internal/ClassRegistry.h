// The registered window classes. A program's class belongs to its module instance;
// CS_GLOBALCLASS classes and the window system's own are found from every module.
#pragma once

#include "platform/user/internal/WindowClass.h"

#include <memory>
#include <string_view>
#include <vector>

namespace velmora {

class ClassRegistry {
public:
    // Null when the name is taken for the same instance (or by a global class), or when
    // the description lacks a name or a procedure.
    WindowClass* Register(const win::WNDCLASS& description);
    // False for an unknown class and for a class that still has windows.
    bool Unregister(std::string_view name, win::HINSTANCE instance);
    // The instance's own class first, then a global class, then any class of the name.
    WindowClass* Find(std::string_view name, win::HINSTANCE instance) const;
    void Clear() { classes_.clear(); }

private:
    std::vector<std::unique_ptr<WindowClass>> classes_;
    win::ATOM nextAtom_ = 0xC000;
};

} // namespace velmora
