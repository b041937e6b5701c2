// One Control Panel applet library, loaded with dlopen and spoken to through CPLAPPLET:
// started, asked for its applets, opened, and at the end stopped and unloaded.
#pragma once

#include "applet/Cpl.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

// One applet as its NEWCPLINFO record describes it.
struct AppletInfo {
    int number = 0; // lParam1 of the messages about this applet
    win::DWORD flags = 0;
    win::DWORD helpContext = 0;
    win::LONG data = 0; // lData, handed back as lParam2
    win::HICON icon{};
    std::string name;
    std::string info;
    std::string helpFile;

    friend bool operator==(const AppletInfo&, const AppletInfo&) = default;
};

using NewCplInfoBytes = std::array<std::uint8_t, win::NEWCPLINFO_SIZE>;

// Reads the record field by field at its offsets, little-endian; each text ends at its
// first NUL or at the end of its field, whatever lies after it.
AppletInfo DecodeNewCplInfo(const NewCplInfoBytes& record, int number);

// A library that cannot be used as an applet library; the message names the file and
// the reason. By the time it is thrown the library has been unloaded again.
class AppletLoadError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The module name a library file is known by: libtarnwick.so is TARNWICK.
std::string ModuleNameOfLibrary(const std::filesystem::path& file);

class AppletLibrary {
public:
    // Registers the library's module (so that its start-up code finds its own instance),
    // dlopen, CPLAPPLET, CPL_INIT, CPL_GETCOUNT, then CPL_NEWINQUIRE for each applet with
    // a zero-filled record. Throws AppletLoadError.
    AppletLibrary(const std::filesystem::path& file, win::HWND controlPanel);
    ~AppletLibrary();
    AppletLibrary(const AppletLibrary&) = delete;
    AppletLibrary& operator=(const AppletLibrary&) = delete;

    const std::filesystem::path& File() const { return file_; }
    win::HINSTANCE Instance() const { return instance_; }
    const std::vector<AppletInfo>& Applets() const { return applets_; }

    // CPL_DBLCLK for the applet at this index; returns once the applet is done with it.
    win::LONG Open(std::size_t index);

    // CPL_STOP for each applet, CPL_EXIT, WEP with the exit type, dlclose, and the module
    // unregistered. Done once;
    // the destructor does it with WEP_FREE_DLL if no one has.
    void Unload(std::int16_t exitType = win::WEP_FREE_DLL);

private:
    void Inquire(int count);
    // A message of the start-up (CPL_INIT, CPL_GETCOUNT, CPL_NEWINQUIRE): an exception from
    // the library unloads it (with CPL_EXIT once it has started) and becomes an
    // AppletLoadError naming the file and the message.
    win::LONG StartUp(win::UINT message, const char* name, bool started, win::LPARAM first = 0, win::LPARAM second = 0);
    [[noreturn]] void FailAndUnload(const std::string& reason, bool started);
    void Release(std::int16_t exitType) noexcept;

    std::filesystem::path file_;
    win::HWND controlPanel_;
    win::HINSTANCE instance_{};
    void* handle_ = nullptr;
    win::APPLET_PROC entry_ = nullptr;
    std::vector<AppletInfo> applets_;
};

} // namespace velmora
