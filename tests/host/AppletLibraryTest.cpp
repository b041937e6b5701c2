// The host's side of the applet protocol against the test applet libraries: the messages
// in order, the record read back, and libraries that are not applets refused cleanly.
#include "host/AppletLibrary.h"

#include "platform/kernel/Module.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <fstream>

using namespace velmora;

namespace {

constexpr auto ControlPanel = static_cast<win::HWND>(0x1234);

class AppletLibraryTest : public testing::Test {
protected:
    void SetUp() override { ::setenv("VELMORA_TEST_APPLET_LOG", log_.Path("calls.log").c_str(), 1); }
    void TearDown() override { ::unsetenv("VELMORA_TEST_APPLET_LOG"); }

    std::vector<std::string> Calls() const { return log_.ReadLines("calls.log"); }

    static bool IsLoaded(const char* file)
    {
        void* handle = ::dlopen(file, RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr)
            ::dlclose(handle);
        return handle != nullptr;
    }

    static std::string LoadError(const std::filesystem::path& file)
    {
        try {
            AppletLibrary library(file, ControlPanel);
        } catch (const AppletLoadError& error) {
            return error.what();
        }
        return "loaded";
    }

    TestFolder log_;
};

AppletInfo Described(int number, win::DWORD flags, win::LONG data, unsigned icon, std::string name,
                     std::string helpFile)
{
    AppletInfo info;
    info.number = number;
    info.flags = flags;
    info.helpContext = 0x0A0B0C0D;
    info.data = data;
    info.icon = static_cast<win::HICON>(icon);
    info.name = std::move(name);
    info.info = "Records the calls of its host";
    info.helpFile = std::move(helpFile);
    return info;
}

TEST_F(AppletLibraryTest, StartsInquiresOpensAndUnloadsInTheProtocolsOrder)
{
    {
        AppletLibrary library(TEST_APPLET_RECORDER, ControlPanel);
        EXPECT_EQ(library.Applets(),
                  (std::vector<AppletInfo>{Described(0, 0x01020304, 1000, 0x4A01, "Recorder One", "RECORDER.HLP"),
                                           Described(1, 0x01020305, -7, 0x4A02, "Recorder Two", "")}));
        EXPECT_EQ(library.Open(1), 0);
        EXPECT_EQ(library.Instance(), win::GetModuleHandle("TEST_APPLET_RECORDER"));
        library.Unload();
        EXPECT_FALSE(IsLoaded(TEST_APPLET_RECORDER));
        EXPECT_EQ(win::GetModuleHandle("TEST_APPLET_RECORDER"), win::HINSTANCE{});
    }
    // Each record arrives zero-filled; CPL_DBLCLK and CPL_STOP carry the applet's number
    // and its lData; nothing is sent after WEP, not even by the destructor.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"LOADED module registered", "INIT 4660 0 0", "GETCOUNT 4660 0 0",
                                        "NEWINQUIRE 4660 0 zeroed", "NEWINQUIRE 4660 1 zeroed", "DBLCLK 4660 1 -7",
                                        "STOP 4660 0 1000", "STOP 4660 1 -7", "EXIT 4660 0 0", "WEP 0"}));
}

TEST_F(AppletLibraryTest, TheDestructorUnloadsALibraryNoOneUnloaded)
{
    {
        AppletLibrary library(TEST_APPLET_RECORDER, ControlPanel);
    }
    std::vector<std::string> calls = Calls();
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[5], "STOP 4660 0 1000");
    EXPECT_EQ(calls[8], "WEP 0");
    EXPECT_FALSE(IsLoaded(TEST_APPLET_RECORDER));
}

TEST_F(AppletLibraryTest, LoadingAgainStartsTheLibraryAfresh)
{
    AppletLibrary(TEST_APPLET_RECORDER, ControlPanel).Unload();
    AppletLibrary(TEST_APPLET_RECORDER, ControlPanel).Unload();
    std::vector<std::string> calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "LOADED module registered"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "WEP 0"), 2);
}

TEST_F(AppletLibraryTest, RefusesASecondLibraryOfTheSameModule)
{
    AppletLibrary first(TEST_APPLET_RECORDER, ControlPanel);
    std::filesystem::path copy = log_.Path("test_applet_recorder.so");
    std::filesystem::copy_file(TEST_APPLET_RECORDER, copy);
    EXPECT_EQ(LoadError(copy), copy.string() + ": a library of module TEST_APPLET_RECORDER is loaded already");
    EXPECT_EQ(first.Instance(), win::GetModuleHandle("TEST_APPLET_RECORDER"));
}

TEST_F(AppletLibraryTest, PassesTheExitTypeToWep)
{
    AppletLibrary library(TEST_APPLET_RECORDER, ControlPanel);
    library.Unload(win::WEP_SYSTEM_EXIT);
    EXPECT_EQ(Calls().back(), "WEP 1");
}

struct Refusal {
    const char* file;
    const char* reason;
    std::vector<std::string> calls;
};

void PrintTo(const Refusal& value, std::ostream* out)
{
    *out << std::filesystem::path(value.file).filename().string();
}

class AppletLibraryRefuses : public AppletLibraryTest, public testing::WithParamInterface<Refusal> {};

TEST_P(AppletLibraryRefuses, NamingTheFileAndTheReasonAndUnloadsIt)
{
    EXPECT_EQ(LoadError(GetParam().file), std::string(GetParam().file) + ": " + GetParam().reason);
    EXPECT_EQ(Calls(), GetParam().calls);
    EXPECT_FALSE(IsLoaded(GetParam().file));
    EXPECT_EQ(win::GetModuleHandle(ModuleNameOfLibrary(GetParam().file).c_str()), win::HINSTANCE{});
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, AppletLibraryRefuses,
    testing::Values(
        Refusal{TEST_APPLET_ENTRYLESS, "not a Control Panel applet library (it has no CPLAPPLET)", {"WEP 0"}},
        Refusal{TEST_APPLET_DECLINING, "the library declined to start (CPL_INIT answered 0)", {"MESSAGE 1", "WEP 0"}},
        Refusal{TEST_APPLET_THROWING, "CPL_INIT threw: thrown in CPL_INIT", {"MESSAGE 1", "WEP 0"}}));

TEST(AppletModuleName, IsTheFilesNameWithoutLibAndEnding)
{
    EXPECT_EQ(ModuleNameOfLibrary("/usr/lib/velmora/libtarnwick.so"), "TARNWICK");
    EXPECT_EQ(ModuleNameOfLibrary("main.cpl"), "MAIN");
    EXPECT_EQ(ModuleNameOfLibrary("libdesk.so.1"), "DESK");
    EXPECT_EQ(ModuleNameOfLibrary("lib.so"), "LIB");
}

TEST_F(AppletLibraryTest, RefusesAFileThatIsNoLibrary)
{
    std::filesystem::path file = log_.Write("libfake.so", "not an ELF file\n");
    std::string message = LoadError(file);
    EXPECT_EQ(message.rfind(file.string() + ": cannot load the library: ", 0), 0u) << message;
}

TEST_F(AppletLibraryTest, TakesABareFileNameFromTheCurrentFolderNotTheLibraryPath)
{
    std::filesystem::copy_file(TEST_APPLET_DECLINING, log_.Path("libdeclining-copy.so"));
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(log_.Path(""));
    std::string message = LoadError("libdeclining-copy.so");
    std::filesystem::current_path(previous);
    EXPECT_EQ(message, "libdeclining-copy.so: the library declined to start (CPL_INIT answered 0)");
}

// Records filled with 0xCC before the fields are written show that each field is read at
// its offset and that a text ends at its NUL or its field's end, never beyond.
struct Record {
    const char* what;
    std::vector<std::pair<std::size_t, std::string>> bytes; // offset, bytes written there
    AppletInfo expected;
};

void PrintTo(const Record& value, std::ostream* out)
{
    *out << value.what;
}

AppletInfo Info(win::DWORD flags, win::DWORD helpContext, win::LONG data, unsigned icon, std::string name,
                std::string info, std::string helpFile)
{
    return AppletInfo{3,
                      flags,
                      helpContext,
                      data,
                      static_cast<win::HICON>(icon),
                      std::move(name),
                      std::move(info),
                      std::move(helpFile)};
}

class NewCplInfoDecodes : public testing::TestWithParam<Record> {};

TEST_P(NewCplInfoDecodes, FieldByField)
{
    NewCplInfoBytes record;
    record.fill(0xCC);
    for (const auto& [offset, bytes] : GetParam().bytes)
        std::memcpy(record.data() + offset, bytes.data(), bytes.size());
    EXPECT_EQ(DecodeNewCplInfo(record, 3), GetParam().expected) << GetParam().what;
}

const std::string Cc32(32, '\xCC');
const std::string Cc64(64, '\xCC');
const std::string Cc128(128, '\xCC');

INSTANTIATE_TEST_SUITE_P(
    Records, NewCplInfoDecodes,
    testing::Values(Record{"nothing written",
                           {},
                           Info(0xCCCCCCCC, 0xCCCCCCCC, static_cast<win::LONG>(0xCCCCCCCC), 0xCCCC, Cc32, Cc64, Cc128)},
                    Record{"as the applet of this project fills it",
                           {{0, std::string("\xF2\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16)},
                            {16, std::string("\x07\x00", 2)},
                            {18, std::string("Velmora\0", 8)},
                            {50, std::string("Quillet Velmora\0", 16)},
                            {114, std::string("\0", 1)}},
                           Info(0, 0, 0, 7, "Velmora", "Quillet Velmora", "")},
                    Record{"little-endian numbers",
                           {{4, "\x01\x02\x03\x04"},
                            {8, "\xFF\xFF\xFF\x7F"},
                            {12, "\xF9\xFF\xFF\xFF"},
                            {16, "\x34\x12"},
                            {18, std::string(1, '\0')},
                            {50, std::string(1, '\0')},
                            {114, std::string(1, '\0')}},
                           Info(0x04030201, 0x7FFFFFFF, -7, 0x1234, "", "", "")},
                    Record{"texts that fill their fields without a NUL",
                           {{18, std::string(32, 'N')}, {50, std::string(64, 'I')}, {114, std::string(128, 'H')}},
                           Info(0xCCCCCCCC, 0xCCCCCCCC, static_cast<win::LONG>(0xCCCCCCCC), 0xCCCC,
                                std::string(32, 'N'), std::string(64, 'I'), std::string(128, 'H'))}));

} // namespace
