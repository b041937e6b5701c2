// The start-up order is written out here, once, rather than left to the order in which
// static initialisers of different files happen to run.
#include "applet/LibraryStartup.h"

#include "applet/LibraryResources.h"
#include "platform/kernel/Module.h"

#include "Balloon/BalloonUnit.h"
#include "toolkit/Units.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

struct LibraryState {
    win::HINSTANCE module{};
    bool started = false;
};

LibraryState& State()
{
    static LibraryState state;
    return state;
}

void StartLibrary(win::HINSTANCE module)
{
    if (module == win::HINSTANCE{})
        throw std::runtime_error(std::string("the host registered no module ") + LibraryModuleName);
    RegisterLibraryResources(module);
    // Registered first, so that it runs last: the resources outlive every unit that
    // loaded them.
    AddExitProc([module] { ReleaseLibraryResources(module); });
    InitializeToolkit(module);
    RunAppletUnits();
}

// Nothing may leave a library constructor. A step that fails leaves the library loaded
// but not started: CPL_INIT then declines, and the message says why on standard error,
// since the host has no other way of hearing it. This runs before the dynamic
// initialisers of the static libraries linked in (the library's own objects come first
// on the link line), so what their units use here must be constant-initialised or a
// function's static.
__attribute__((constructor)) void LibraryLoaded()
{
    LibraryState& state = State();
    state.module = win::GetModuleHandle(LibraryModuleName);
    try {
        StartLibrary(state.module);
        state.started = true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: the library cannot start: %s\n", LibraryModuleName, error.what());
    }
}

} // namespace

win::HINSTANCE LibraryModule()
{
    return State().module;
}

bool LibraryStarted()
{
    return State().started;
}

void RunAppletUnits()
{
    // The applet's own units, after every toolkit unit: the balloon hints.
    InitializeBalloonUnit();
}

void StopLibrary() noexcept
{
    RunExitProcs();
}

} // namespace velmora
