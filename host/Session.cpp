// The session's life: set up, loop, and tear down in the order the libraries need.
#include "host/Session.h"

#include "host/ControlPanel.h"
#include "host/RestartScreen.h"
#include "platform/user/WindowSystem.h"

#include <optional>
#include <ostream>

namespace velmora {
namespace {

// The applet to open at start, or none (after telling why, when one was asked for).
std::optional<std::size_t> AppletToOpen(const ControlPanel& panel, const std::string& name, std::ostream& err,
                                        int& problems)
{
    if (panel.Count() == 0)
        return std::nullopt;
    if (name.empty())
        return 0;
    if (std::optional<std::size_t> place = panel.Find(name))
        return place;
    err << "velmora: --open " << name << ": there is no applet of that name (";
    for (std::size_t place = 0; place < panel.Count(); ++place)
        err << (place == 0 ? "" : ", ") << panel.Applet(place).name;
    err << ")\n";
    ++problems;
    return std::nullopt;
}

std::optional<SessionEnding::Kind> RunMessageLoop()
{
    try {
        win::MSG message;
        while (win::GetMessage(&message, win::HWND{}, 0, 0)) {
            win::TranslateMessage(&message);
            win::DispatchMessage(&message);
        }
    } catch (const SessionEnding& ending) {
        return ending.GetKind();
    }
    return std::nullopt;
}

} // namespace

SessionOutcome RunSession(Display& display, const SessionSettings& settings, std::ostream& err)
{
    SessionOutcome outcome;
    WindowSystem windows(display, settings.screenWidth, settings.screenHeight);
    // A display that ends while the screen is black ends the session before it began.
    if (settings.restarted && !ShowRestartBlackout())
        return outcome;
    ControlPanel panel(settings.applets);
    for (const std::string& problem : panel.Problems())
        err << "velmora: " << problem << '\n';
    outcome.problems = static_cast<int>(panel.Problems().size());
    panel.Show();
    // Opened from inside the loop, as a double-click would be, so that the applet runs
    // its dialog on top of a Control Panel that is already drawn.
    if (std::optional<std::size_t> place = AppletToOpen(panel, settings.open, err, outcome.problems))
        win::PostMessage(panel.Window(), ControlPanel::OpenMessage, static_cast<win::WPARAM>(*place), 0);

    std::optional<SessionEnding::Kind> ending = RunMessageLoop();
    if (!ending)
        ending = windows.EndRequested();
    panel.UnloadLibraries(ending ? win::WEP_SYSTEM_EXIT : win::WEP_FREE_DLL);
    outcome.end = ending == SessionEnding::Kind::Restart ? SessionEnd::Restart : SessionEnd::Closed;
    return outcome;
}

} // namespace velmora
