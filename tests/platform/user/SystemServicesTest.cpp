// The system services: metrics, icon-title wrapping kept in WIN.INI, the WM_WININICHANGE
// broadcast, ExitWindows ending (or not ending) the session, and the beep.
#include "WindowSystemTest.h"

#include "platform/kernel/DriveTable.h"
#include "platform/kernel/WindowsDirectory.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace velmora::test {
namespace {

using namespace win;

// Drive C on a fresh temporary folder holding an empty WINDOWS folder, for one test.
class TemporaryDriveC {
public:
    TemporaryDriveC()
    {
        // The random suffix keeps test runs on one machine from sharing a folder. The folder
        // exists before drive C is pointed at it.
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() / ("velmora-user-" + std::to_string(random()));
        std::filesystem::create_directories(folder_ / "WINDOWS");
        SessionDrives().Set('C', folder_);
        SetWindowsDirectory("C:\\WINDOWS");
    }
    // The drive goes before the folder it points to. The error_code form of remove_all reports
    // failure without throwing, which a destructor must not do.
    ~TemporaryDriveC()
    {
        SessionDrives().Remove('C');
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path WinIni() const { return folder_ / "WINDOWS" / "WIN.INI"; }
    // Replaces the whole file. Binary mode keeps the line ends exactly as the test spells them,
    // and the temporary stream closes the file at the end of the statement.
    void WriteWinIni(const std::string& text) const { std::ofstream(WinIni(), std::ios::binary) << text; }
    // Binary again, so that "\r\n" can be checked literally. A missing file reads as an empty
    // string.
    std::string ReadWinIni() const
    {
        std::ifstream file(WinIni(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path folder_;
};

class Services : public WindowSystemTest {
protected:
    // Stands for leaving and starting the session again. The old system is destroyed first, as a
    // plain assignment would build the new one while the old one still lived. Drive and display
    // carry over, so WIN.INI and the recorded beeps survive.
    void Restart()
    {
        system_.reset();
        system_ = std::make_unique<WindowSystem>(display_);
    }

    std::int16_t IconTitleWrap()
    {
        // Starts at -1, which is neither answer, so a call that wrote nothing would be noticed.
        std::int16_t answer[2] = {-1, 0x5A5A};
        EXPECT_TRUE(SystemParametersInfo(SPI_GETICONTITLEWRAP, 0, answer, 0));
        EXPECT_EQ(answer[1], 0x5A5A); // a 16-bit answer: nothing written beyond it
        return answer[0];
    }

    // GoogleTest builds a new fixture for each test, so no test sees another's WIN.INI.
    TemporaryDriveC drive_;
};

TEST_F(Services, MetricsAreThoseOfTheSessionScreen)
{
    struct Case {
        int index;
        int value;
    };
    // Indexes that name no metric, here 999 and -1, answer 0.
    for (const Case& metric : {Case{SM_CXSCREEN, 640}, Case{SM_CYSCREEN, 480}, Case{SM_CYCAPTION, 20},
                               Case{SM_CXBORDER, 1}, Case{SM_CXDLGFRAME, 4}, Case{SM_CXSIZE, 18}, Case{SM_CXICON, 32},
                               Case{SM_MOUSEPRESENT, 1}, Case{999, 0}, Case{-1, 0}})
        EXPECT_EQ(GetSystemMetrics(metric.index), metric.value) << metric.index;
    // Built by hand rather than by Restart(), which would use the default screen size.
    system_.reset();
    system_ = std::make_unique<WindowSystem>(display_, 800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
}

TEST_F(Services, IconTitleWrapIsKeptInWinIniWhenAskedTo)
{
    EXPECT_EQ(IconTitleWrap(), 1); // on when WIN.INI does not say
    // The new value travels in the second argument; the pointer is unused when setting.
    EXPECT_TRUE(SystemParametersInfo(SPI_SETICONTITLEWRAP, 0, nullptr, 0));
    EXPECT_EQ(IconTitleWrap(), 0);
    EXPECT_FALSE(std::filesystem::exists(drive_.WinIni())); // not asked to keep it
    Restart();
    // The unsaved 0 is gone with the old system, and the default of 1 is back.
    EXPECT_EQ(IconTitleWrap(), 1);

    // The flag makes the same call write the file as well, so this 0 outlives the restart.
    EXPECT_TRUE(SystemParametersInfo(SPI_SETICONTITLEWRAP, 0, nullptr, SPIF_UPDATEINIFILE));
    EXPECT_NE(drive_.ReadWinIni().find("[desktop]\r\nIconTitleWrap=0"), std::string::npos);
    Restart();
    EXPECT_EQ(IconTitleWrap(), 0);
    EXPECT_TRUE(SystemParametersInfo(SPI_SETICONTITLEWRAP, 1, nullptr, SPIF_UPDATEINIFILE));
    EXPECT_EQ(IconTitleWrap(), 1);
    Restart();
    // Since 1 is also the default, this shows only that the stored 0 no longer holds.
    EXPECT_EQ(IconTitleWrap(), 1);
}

TEST_F(Services, WinIniIsReadWithItsOwnSpellings)
{
    struct Case {
        const char* text;
        std::int16_t wrap;
    };
    // Section and key are matched without regard to case, spaces around the equals sign are
    // allowed, a bare line feed ends a line, and "no" counts as 0. In the last case the key stands
    // under another section, so it is ignored and the default of 1 applies.
    for (const Case& setting : {Case{"[Desktop]\r\niconTitleWrap = 0\r\n", 0}, Case{"[desktop]\nIconTitleWrap=1\n", 1},
                                Case{"[desktop]\nIconTitleWrap=no\n", 0}, Case{"[windows]\nIconTitleWrap=0\n", 1}}) {
        SCOPED_TRACE(setting.text);
        drive_.WriteWinIni(setting.text);
        // The file is written first, so the new system finds it when it starts.
        Restart();
        EXPECT_EQ(IconTitleWrap(), setting.wrap);
    }
}

TEST_F(Services, UnknownParametersAndMissingBuffersFail)
{
    EXPECT_FALSE(SystemParametersInfo(SPI_GETICONTITLEWRAP, 0, nullptr, 0));
    std::int16_t value = 7;
    EXPECT_FALSE(SystemParametersInfo(999, 0, &value, 0));
    // A refused call must leave the caller's buffer alone.
    EXPECT_EQ(value, 7);
}

TEST_F(Services, BroadcastReachesEveryTopLevelWindowBeforeReturning)
{
    HWND shown = Make("shown", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    Make("child", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, shown);
    Make("hidden", WS_POPUP, {0, 0, 100, 100});
    Make("disabled", WS_POPUP | WS_VISIBLE | WS_DISABLED, {0, 0, 100, 100});
    DrainMessages();
    Log().Clear();
    // Hidden and disabled windows are reached too; only the child is left out.
    SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, 0);
    std::vector<std::string> reached;
    // No loop has run since SendMessage, so each window found here got the message before the call
    // returned.
    for (const Logged& entry : Log().Take())
        if (entry.message == WM_WININICHANGE)
            reached.push_back(entry.window);
    // Only who was reached matters here, not the order, so the names are sorted before comparing.
    std::sort(reached.begin(), reached.end());
    EXPECT_EQ(reached, (std::vector<std::string>{"disabled", "hidden", "shown"}));
}

TEST_F(Services, ExitWindowsReturnsWhenOneWindowRefuses)
{
    HWND first = Make("first", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND refusing = Make("refusing", WS_POPUP, {0, 0, 100, 100});
    Log().On(refusing, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // FALSE refuses the end of the session; other messages get no answer from this handler.
        return m == WM_QUERYENDSESSION ? std::optional<LRESULT>(FALSE) : std::nullopt;
    });
    DrainMessages();
    Log().Clear();
    // The refusing window was made last and lies on top, so it is asked first. Its refusal stops
    // the round, and the other window is neither asked nor told anything.
    EXPECT_FALSE(ExitWindows(EW_RESTARTWINDOWS, 0));
    std::vector<Logged> session;
    for (const Logged& entry : Log().Take())
        if (entry.message == WM_QUERYENDSESSION || entry.message == WM_ENDSESSION)
            session.push_back(entry);
    // The newest window is asked first; the one that agreed hears that the session goes on.
    EXPECT_TRUE(SequenceIs(session, {{"refusing", WM_QUERYENDSESSION}}));
    EXPECT_FALSE(System().EndRequested());
    EXPECT_TRUE(IsWindow(first));
    // Brings the agreeing window to the top without moving or resizing it, so the next round
    // reaches it first. It agrees, the other refuses, and only the one that had agreed gets
    // WM_ENDSESSION with FALSE.
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(ExitWindows(EW_RESTARTWINDOWS, 0));
    session.clear();
    for (const Logged& entry : Log().Take())
        if (entry.message == WM_QUERYENDSESSION || entry.message == WM_ENDSESSION)
            session.push_back(entry);
    EXPECT_TRUE(SequenceIs(
        session, {{"first", WM_QUERYENDSESSION}, {"refusing", WM_QUERYENDSESSION}, {"first", WM_ENDSESSION, FALSE}}));
}

TEST_F(Services, ExitWindowsDoesNotReturnWhenAllAgree)
{
    struct Case {
        DWORD code;
        SessionEnding::Kind kind;
    };
    for (const Case& exit :
         {Case{EW_RESTARTWINDOWS, SessionEnding::Kind::Restart}, Case{EW_EXITWINDOWS, SessionEnding::Kind::Exit}}) {
        // Each ending needs a new system, because the previous one keeps its ended state.
        Restart();
        HWND dialog = Make("dialog", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
        Make("other", WS_POPUP, {0, 0, 100, 100});
        // Set only if ExitWindows comes back to its caller, which must not happen when all windows
        // agree.
        bool returned = false;
        // Called from a nested loop inside a handler, as from a dialog inside CPL_DBLCLK.
        Log().On(dialog, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_USER) {
                // Posted to no window, so the nested loop below recognises it by its number.
                PostMessage(HWND{}, WM_USER + 1, 0, 0);
                MSG inner;
                while (GetMessage(&inner, HWND{}, 0, 0)) {
                    if (inner.message == WM_USER + 1) {
                        // Leaves by throwing SessionEnding, which passes through the nested loop,
                        // this handler and the outer loop up to the catch below.
                        ExitWindows(exit.code, 0);
                        returned = true;
                    }
                    DispatchMessage(&inner);
                }
            }
            return std::nullopt;
        });
        DrainMessages();
        Log().Clear();
        PostMessage(dialog, WM_USER, 0, 0);
        try {
            RunMessageLoop();
            // Reached only if the loop ends normally; without it a missing exception would go
            // unnoticed.
            ADD_FAILURE() << "the loop ended without ExitWindows ending the session";
        } catch (const SessionEnding& ending) {
            EXPECT_EQ(ending.GetKind(), exit.kind);
        }
        EXPECT_FALSE(returned);
        EXPECT_EQ(System().EndRequested(), exit.kind);
        // Only the message numbers are kept: both windows must be asked before either is told,
        // whichever comes first.
        std::vector<UINT> numbers;
        for (const Logged& entry : Log().Take())
            if (entry.message == WM_QUERYENDSESSION || entry.message == WM_ENDSESSION)
                numbers.push_back(entry.message);
        EXPECT_EQ(numbers, (std::vector<UINT>{WM_QUERYENDSESSION, WM_QUERYENDSESSION, WM_ENDSESSION, WM_ENDSESSION}));
        // Every loop that goes on ends at once, and the windows can still be taken down.
        MSG message;
        EXPECT_FALSE(GetMessage(&message, HWND{}, 0, 0));
        EXPECT_TRUE(DestroyWindow(dialog));
    }
}

TEST_F(Services, MessageBeepSoundsUnlessWinIniSwitchedItOff)
{
    MessageBeep(MB_ICONHAND);
    MessageBeep(0xFFFF);
    // The sound number reaches the display unchanged, 0xFFFF included.
    EXPECT_EQ(Display().Beeps(), (std::vector<UINT>{MB_ICONHAND, 0xFFFF}));
    drive_.WriteWinIni("[windows]\r\nBeep=no\r\n");
    Restart();
    MessageBeep(MB_OK);
    // The display outlives the restart, so the two earlier beeps still count and the silenced one
    // adds nothing.
    EXPECT_EQ(Display().Beeps().size(), 2u);
    std::int16_t beep = -1;
    SystemParametersInfo(SPI_GETBEEP, 0, &beep, 0);
    EXPECT_EQ(beep, 0);
    // Turns the sound on for the running system alone, with no flag to save it; the next beep
    // makes the count 3.
    SystemParametersInfo(SPI_SETBEEP, 1, nullptr, 0);
    MessageBeep(MB_OK);
    EXPECT_EQ(Display().Beeps().size(), 3u);
}

} // namespace
} // namespace velmora::test
