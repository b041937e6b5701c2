// Modules: instance handles found by name without regard to case or file-name ending.
#include "platform/kernel/Module.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace win;

// The registry outlives a test, so each test unregisters what it registered; a name left behind
// would give a later test an old handle.
TEST(Modules, FoundByNameWhateverItsCaseAndEnding)
{
    HINSTANCE tarnwick = RegisterModule("TARNWICK", "/opt/velmora/libtarnwick.so");
    ASSERT_NE(tarnwick, HINSTANCE{});
    for (const char* name : {"TARNWICK", "tarnwick", "Tarnwick.dll", "TARNWICK.CPL"})
        EXPECT_EQ(GetModuleHandle(name), tarnwick) << name;
    EXPECT_EQ(ModuleName(tarnwick), "TARNWICK");
    EXPECT_EQ(ModuleHostPath(tarnwick), "/opt/velmora/libtarnwick.so");
    // Registering a known name again returns the same handle and adds no count: the single
    // UnregisterModule below removes the module.
    EXPECT_EQ(RegisterModule("tarnwick"), tarnwick); // registered once
    EXPECT_TRUE(UnregisterModule(tarnwick));
    EXPECT_EQ(GetModuleHandle("TARNWICK"), HINSTANCE{});
    // A handle that is no longer registered is answered with false and an empty name, not with an
    // error.
    EXPECT_FALSE(UnregisterModule(tarnwick));
    EXPECT_EQ(ModuleName(tarnwick), "");
}

TEST(Modules, EachModuleHasItsOwnHandle)
{
    HINSTANCE control = RegisterModule("CONTROL");
    HINSTANCE main = RegisterModule("MAIN");
    EXPECT_NE(control, main);
    EXPECT_EQ(GetModuleHandle("CONTROL.EXE"), control);
    EXPECT_EQ(GetModuleHandle("NONE"), HINSTANCE{});
    // A null name finds no module; it does not stand for the running program.
    EXPECT_EQ(GetModuleHandle(nullptr), HINSTANCE{});
    UnregisterModule(control);
    UnregisterModule(main);
}

} // namespace
} // namespace velmora
