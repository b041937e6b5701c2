// CPLAPPLET and WEP of the real libtarnwick.so at the message level: the answers of the
// message table, the NEWCPLINFO record byte for byte, messages that change nothing, and
// what WEP leaves behind.
#include "applet/Cpl.h"
#include "platform/user/WinUser.h"

#include "tests/host/tarnwick/LoadedTarnwick.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace velmora {
namespace {

using testing::LoadedTarnwick;
using Record = NewCplInfoBytes;

// A record filled with a pattern before the library writes it, so that every byte the
// library must leave alone can be told from one it wrote.
Record Filled(int pattern)
{
    Record record;
    for (std::size_t at = 0; at < record.size(); ++at)
        record[at] = pattern < 0 ? static_cast<std::uint8_t>(at * 7 + 3) : static_cast<std::uint8_t>(pattern);
    return record;
}

// The record as the library must leave it: the fields written, the terminators written,
// and everything else as it was.
Record Described(Record record, win::HICON icon)
{
    auto put = [&](std::size_t offset, const std::string& bytes) {
        std::memcpy(record.data() + offset, bytes.data(), bytes.size());
    };
    auto icon16 = static_cast<std::uint16_t>(icon);
    put(0, std::string("\xF2\0\0\0"
                       "\0\0\0\0"
                       "\0\0\0\0"
                       "\0\0\0\0",
                       16));
    put(16, std::string{static_cast<char>(icon16 & 0xFF), static_cast<char>(icon16 >> 8)});
    put(18, std::string("Velmora\0", 8));
    put(50, std::string("Quillet Velmora\0", 16));
    put(114, std::string(1, '\0'));
    return record;
}

win::LPARAM Address(Record& record)
{
    return reinterpret_cast<win::LPARAM>(record.data());
}

class ControlPanelEntry : public ::testing::Test {
protected:
    win::HICON MainIcon() const { return win::LoadIcon(tarnwick_.Instance(), "MAINICON"); }

    Record Inquire(int pattern, win::LPARAM applet = 0) const
    {
        Record record = Filled(pattern);
        EXPECT_EQ(tarnwick_.Send(win::CPL_NEWINQUIRE, applet, Address(record)), 0);
        return record;
    }

    LoadedTarnwick tarnwick_;
};

TEST_F(ControlPanelEntry, AnnouncesOneAppletThatTheHostReadsBack)
{
    ASSERT_NE(MainIcon(), win::HICON{});
    AppletInfo expected;
    expected.icon = MainIcon();
    expected.name = "Velmora";
    expected.info = "Quillet Velmora";
    EXPECT_EQ(tarnwick_.Library().Applets(), std::vector<AppletInfo>{expected});
}

TEST_F(ControlPanelEntry, AnswersInitAndGetCountWithOneEachTime)
{
    for (int time = 0; time < 3; ++time) {
        EXPECT_EQ(tarnwick_.Send(win::CPL_INIT), 1);
        EXPECT_EQ(tarnwick_.Send(win::CPL_GETCOUNT), 1);
    }
}

struct Inquiry {
    win::LPARAM applet; // lParam1, which the library ignores
    int pattern;        // the caller's bytes: a fill byte, or -1 for a different byte at each offset
};

void PrintTo(const Inquiry& value, std::ostream* out)
{
    *out << "applet " << value.applet << ", pattern " << value.pattern;
}

class NewInquire : public ControlPanelEntry, public ::testing::WithParamInterface<Inquiry> {};

TEST_P(NewInquire, WritesTheFieldsAndTerminatorsOnlyWhateverTheAppletNumber)
{
    Record record = Inquire(GetParam().pattern, GetParam().applet);
    EXPECT_EQ(record, Described(Filled(GetParam().pattern), MainIcon()));
}

INSTANTIATE_TEST_SUITE_P(Records, NewInquire,
                         ::testing::Values(Inquiry{0, 0x00}, Inquiry{0, 0xCC}, Inquiry{0, -1}, Inquiry{5, 0x00},
                                           Inquiry{5, 0xCC}, Inquiry{5, -1}));

struct Ignored {
    const char* what;
    win::UINT message;
};

void PrintTo(const Ignored& value, std::ostream* out)
{
    *out << value.what;
}

class IgnoredMessage : public ControlPanelEntry, public ::testing::WithParamInterface<Ignored> {};

// Sent with a record's address in both parameters: nothing touches it, and the library
// describes its applet afterwards as it did before.
TEST_P(IgnoredMessage, AnswersZeroAndChangesNothing)
{
    Record before = Inquire(-1);
    Record untouched = Filled(0xA5);
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(tarnwick_.Send(GetParam().message, Address(untouched), Address(untouched)), 0);
    EXPECT_EQ(untouched, Filled(0xA5));
    EXPECT_EQ(Inquire(-1), before);
    EXPECT_EQ(tarnwick_.Send(win::CPL_INIT), 1);
    EXPECT_EQ(tarnwick_.Send(win::CPL_GETCOUNT), 1);
}

INSTANTIATE_TEST_SUITE_P(Messages, IgnoredMessage,
                         ::testing::Values(Ignored{"CPL_INQUIRE", win::CPL_INQUIRE},
                                           Ignored{"CPL_SELECT", win::CPL_SELECT}, Ignored{"CPL_STOP", win::CPL_STOP},
                                           Ignored{"CPL_EXIT", win::CPL_EXIT}, Ignored{"message 0", 0},
                                           Ignored{"message 99", 99}, Ignored{"message 0xFFFF", 0xFFFF}));

TEST_F(ControlPanelEntry, NewInquireWithoutARecordWritesNothing)
{
    EXPECT_EQ(tarnwick_.Send(win::CPL_NEWINQUIRE, 0, 0), 0);
}

class Wep : public ControlPanelEntry, public ::testing::WithParamInterface<std::int16_t> {};

TEST_P(Wep, AnswersOneAndFreesTheIconWhateverTheExitType)
{
    win::HICON icon = MainIcon();
    ASSERT_NE(icon, win::HICON{});
    EXPECT_EQ(tarnwick_.Wep(GetParam()), 1);
    EXPECT_EQ(MainIcon(), win::HICON{});
    EXPECT_EQ(win::DestroyIcon(icon), win::FALSE); // gone already
    // The host's own WEP at unloading comes on top of this one and finds nothing left.
}

INSTANTIATE_TEST_SUITE_P(ExitTypes, Wep, ::testing::Values(win::WEP_FREE_DLL, win::WEP_SYSTEM_EXIT, std::int16_t{7}));

TEST(TarnwickLoading, UnloadingFreesTheIconAndLoadingAgainStartsAfresh)
{
    win::HINSTANCE first{};
    win::HICON firstIcon{};
    {
        LoadedTarnwick tarnwick;
        first = tarnwick.Instance();
        firstIcon = win::LoadIcon(first, "MAINICON");
        ASSERT_NE(firstIcon, win::HICON{});
    }
    EXPECT_EQ(win::LoadIcon(first, "MAINICON"), win::HICON{});
    EXPECT_EQ(win::DestroyIcon(firstIcon), win::FALSE);

    // Only a library that really was unloaded runs its start-up again and makes its icon anew.
    LoadedTarnwick again;
    win::HICON icon = win::LoadIcon(again.Instance(), "MAINICON");
    ASSERT_NE(icon, win::HICON{});
    EXPECT_EQ(again.Library().Applets().at(0).icon, icon);
}

TEST(TarnwickLoading, DeclinesToStartWithoutItsModuleRegistered)
{
    ::testing::internal::CaptureStderr();
    void* handle = ::dlopen(TARNWICK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(handle, nullptr) << ::dlerror();
    auto entry = reinterpret_cast<win::APPLET_PROC>(::dlsym(handle, win::CplAppletEntryName));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(LoadedTarnwick::ControlPanel, win::CPL_INIT, 0, 0), 0);
    EXPECT_EQ(win::LoadIcon(win::HINSTANCE{}, "MAINICON"), win::HICON{});
    EXPECT_EQ(err, "TARNWICK: the library cannot start: the host registered no module TARNWICK\n");
    ::dlclose(handle);
}

} // namespace
} // namespace velmora
