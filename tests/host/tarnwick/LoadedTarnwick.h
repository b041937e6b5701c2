// libtarnwick.so loaded as the host loads it (its module registered, CPL_INIT,
// CPL_GETCOUNT and CPL_NEWINQUIRE sent), with its two entries at hand so that a test can
// send any message itself.
#pragma once

#include "host/AppletLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace velmora::testing {

class LoadedTarnwick {
public:
    static constexpr auto ControlPanel = static_cast<win::HWND>(0x2345);

    LoadedTarnwick() : library_(std::in_place, TARNWICK_LIBRARY, ControlPanel)
    {
        // The library is loaded already; this only finds it.
        handle_ = ::dlopen(TARNWICK_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        if (handle_ == nullptr)
            throw std::runtime_error("libtarnwick.so is not loaded");
        entry_ = reinterpret_cast<win::APPLET_PROC>(::dlsym(handle_, win::CplAppletEntryName));
        wep_ = reinterpret_cast<win::WEP_PROC>(::dlsym(handle_, win::WepEntryName));
    }
    ~LoadedTarnwick()
    {
        ::dlclose(handle_);
        library_.reset();
    }
    LoadedTarnwick(const LoadedTarnwick&) = delete;
    LoadedTarnwick& operator=(const LoadedTarnwick&) = delete;

    AppletLibrary& Library() { return *library_; }
    win::HINSTANCE Instance() const { return library_->Instance(); }

    win::LONG Send(win::UINT message, win::LPARAM first = 0, win::LPARAM second = 0) const
    {
        return entry_(ControlPanel, message, first, second);
    }
    std::int16_t Wep(std::int16_t exitType) const { return wep_(exitType); }

private:
    std::optional<AppletLibrary> library_;
    void* handle_ = nullptr;
    win::APPLET_PROC entry_ = nullptr;
    win::WEP_PROC wep_ = nullptr;
};

} // namespace velmora::testing
