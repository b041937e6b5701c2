// Message names for readable failures; numbers without a name print in hexadecimal.
#include "MessageLog.h"

#include <sstream>

namespace velmora::test {
namespace {

// Catches the messages that reach windows of the recording classes and turns them into lists a
// test can compare. A window procedure is a plain function, so it finds the live log through this
// pointer, which the log's constructor sets and its destructor clears. Receive names the window,
// records the message, lets the window's handler answer and otherwise falls back on DefWindowProc.
// Tests then take, filter and compare the entries, and a mismatch prints both lists.
MessageLog* current = nullptr;

// Built on the first call and returned by reference, so the iterator from find and the end it is
// compared with belong to the same map.
const std::map<win::UINT, const char*>& Names()
{
    using namespace win;
    // A table laid out by hand, several names to a line; clang-format would give every name a line.
    // clang-format off
    static const std::map<UINT, const char*> names{
        {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"},
        {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"}, {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"},
        {WM_QUERYENDSESSION, "WM_QUERYENDSESSION"}, {WM_QUIT, "WM_QUIT"}, {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_ENDSESSION, "WM_ENDSESSION"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_WININICHANGE, "WM_WININICHANGE"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_CANCELMODE, "WM_CANCELMODE"}, {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCPAINT, "WM_NCPAINT"}, {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"}, {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"}, {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
        {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"}, {WM_NCRBUTTONDOWN, "WM_NCRBUTTONDOWN"},
        {WM_NCRBUTTONUP, "WM_NCRBUTTONUP"}, {WM_NCMBUTTONDOWN, "WM_NCMBUTTONDOWN"}, {WM_NCMBUTTONUP, "WM_NCMBUTTONUP"},
        {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"}, {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"}, {WM_SYSCHAR, "WM_SYSCHAR"}, {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_TIMER, "WM_TIMER"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"}, {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"},
        {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"}, {WM_MBUTTONUP, "WM_MBUTTONUP"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_CTLCOLOR, "WM_CTLCOLOR"}, {WM_USER, "WM_USER"},
    };
    // clang-format on
    return names;
}

// Absent parameters are left out of the text, which shows a reader of a failed table what was not
// compared. A key press of 'A' without an lParam reads "edit WM_KEYDOWN w=0x41".
std::string Describe(const std::string& window, win::UINT message, std::optional<win::WPARAM> wParam,
                     std::optional<win::LPARAM> lParam)
{
    std::ostringstream text;
    text << window << " " << MessageName(message);
    if (wParam)
        text << " w=0x" << std::hex << *wParam;
    if (lParam)
        text << " l=0x" << std::hex << *lParam;
    return text.str();
}

} // namespace

MessageLog::MessageLog() : ignored_{win::WM_NCHITTEST, win::WM_SETCURSOR, win::WM_GETTEXT}
{
    // The last log constructed receives the messages, so two logs cannot record side by side.
    current = this;
}

MessageLog::~MessageLog()
{
    // Windows may outlive the log; with the pointer null, RecordingProcedure sends their later
    // messages straight to DefWindowProc.
    current = nullptr;
}

MessageLog& MessageLog::Current()
{
    // Needs a live log, as the pointer is dereferenced unchecked.
    return *current;
}

// A window without a name still gets a distinct label made from its handle, such as "#1a" for
// handle 0x1A.
std::string MessageLog::NameOf(win::HWND hwnd) const
{
    auto found = names_.find(hwnd);
    if (found != names_.end())
        return found->second;
    std::ostringstream text;
    text << "#" << std::hex << static_cast<unsigned>(hwnd);
    return text.str();
}

// Searches by value, in handle order, so of two windows sharing a name the lower handle is
// returned. An unknown name gives a null handle.
win::HWND MessageLog::Handle(const std::string& name) const
{
    for (const auto& [hwnd, known] : names_)
        if (known == name)
            return hwnd;
    return win::HWND{};
}

void MessageLog::Watch(std::initializer_list<win::UINT> messages)
{
    for (win::UINT message : messages)
        ignored_.erase(message);
}

std::vector<Logged> MessageLog::Take()
{
    std::vector<Logged> taken = std::move(entries_);
    // A moved-from vector has an unspecified content; clearing it makes sure the next recording
    // starts empty.
    entries_.clear();
    return taken;
}

win::LRESULT MessageLog::Receive(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    // The first message from an unknown window claims the pending name, which is how even messages
    // sent during creation, before the caller has a handle, are logged under it. Clearing the name
    // keeps a second new window from taking it.
    if (!nextName_.empty() && !names_.contains(hwnd)) {
        names_[hwnd] = nextName_;
        nextName_.clear();
    }
    // Recorded before the handler runs, so messages sent from inside the handler come after the
    // one that caused them. Ignoring affects the log alone: the handler still sees an ignored
    // message, such as WM_NCHITTEST.
    if (!ignored_.contains(message))
        entries_.push_back({NameOf(hwnd), message, wParam, lParam});
    auto handler = handlers_.find(hwnd);
    if (handler != handlers_.end()) {
        // A copy: the handler may replace itself.
        Handler handle = handler->second;
        // An empty answer means the handler only watched, and the default processing below still
        // happens.
        if (std::optional<win::LRESULT> answer = handle(hwnd, message, wParam, lParam))
            return *answer;
    }
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

win::LRESULT RecordingProcedure(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (!current)
        return win::DefWindowProc(hwnd, message, wParam, lParam);
    return current->Receive(hwnd, message, wParam, lParam);
}

// The style belongs to the class, so a different style needs a different name: a name already
// registered keeps its first settings. The name is returned so that the call can stand where a
// class name is expected.
const char* RecordingClass(const char* name, win::UINT style, win::HBRUSH background)
{
    win::WNDCLASS windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    win::RegisterClass(&windowClass); // fails harmlessly when it exists
    return name;
}

std::string MessageName(win::UINT message)
{
    auto found = Names().find(message);
    if (found != Names().end())
        return found->second;
    std::ostringstream text;
    text << "0x" << std::hex << message;
    return text.str();
}

::testing::AssertionResult SequenceIs(const std::vector<Logged>& actual, const std::vector<Expected>& expected)
{
    // Unequal lengths fail at once and also keep the loop from indexing past the shorter list. Two
    // empty lists match.
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i) {
        const Expected& want = expected[i];
        const Logged& got = actual[i];
        // Window and message must agree; a parameter counts only when the expected entry has one,
        // so an expected 0 is compared and a missing value is not.
        same = got.window == want.window && got.message == want.message &&
               (!want.wParam || *want.wParam == got.wParam) && (!want.lParam || *want.lParam == got.lParam);
    }
    if (same)
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    text << "\nexpected:\n";
    for (const Expected& want : expected)
        text << "  " << Describe(want.window, want.message, want.wParam, want.lParam) << "\n";
    text << "actual:\n";
    for (const Logged& got : actual)
        text << "  " << Describe(got.window, got.message, got.wParam, got.lParam) << "\n";
    return ::testing::AssertionFailure() << text.str();
}

// Copies the matching entries in their logged order, so the result can go straight into
// SequenceIs.
std::vector<Logged> Only(const std::vector<Logged>& log, const std::string& window)
{
    std::vector<Logged> selected;
    for (const Logged& entry : log)
        if (entry.window == window)
            selected.push_back(entry);
    return selected;
}

// Drops windows and parameters, for tests where just the order or number of messages matters.
std::vector<win::UINT> NumbersOf(const std::vector<Logged>& log)
{
    std::vector<win::UINT> numbers;
    for (const Logged& entry : log)
        numbers.push_back(entry.message);
    return numbers;
}

} // namespace velmora::test
