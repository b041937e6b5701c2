// How ExitWindows ends the session. Once every top-level window has agreed (and been
// told WM_ENDSESSION), ExitWindows does not return: it throws SessionEnding, which
// unwinds through whatever loops and handlers are running (a modal dialog's loop inside
// the Control Panel's CPL_DBLCLK, say) up to the host, which then shuts the session down
// and, for a restart, runs it again. It is deliberately not a std::exception, so that
// handlers that turn errors into error boxes let it pass; code that must catch
// everything rethrows it. Should it be swallowed anyway, the session is still marked as
// ending: from then on GetMessage answers WM_QUIT in every loop (WindowSystem::
// EndRequested tells the host which end was asked for).
#pragma once

namespace velmora {

class SessionEnding {
public:
    enum class Kind { Restart, Exit };

    explicit SessionEnding(Kind kind) : kind_(kind) {}
    Kind GetKind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace velmora
