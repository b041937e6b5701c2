// Recording the messages windows receive, and comparing them with expected tables.
// Windows of the recording classes log every message their procedure gets (except those
// a test chose not to watch), answer it through a handler the test set for the window
// if there is one, and otherwise pass it to DefWindowProc.
#pragma once

#include "platform/user/WinUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmora::test {

struct Logged {
    std::string window;
    win::UINT message = 0;
    win::WPARAM wParam = 0;
    win::LPARAM lParam = 0;
};

// One expected message: parameters left out are not compared.
struct Expected {
    Expected(std::string windowName, win::UINT number, std::optional<win::WPARAM> first = std::nullopt,
             std::optional<win::LPARAM> second = std::nullopt)
        : window(std::move(windowName)), message(number), wParam(first), lParam(second)
    {}

    std::string window;
    win::UINT message = 0;
    std::optional<win::WPARAM> wParam;
    std::optional<win::LPARAM> lParam;
};

class MessageLog {
public:
    using Handler = std::function<std::optional<win::LRESULT>(win::HWND, win::UINT, win::WPARAM, win::LPARAM)>;

    MessageLog();
    ~MessageLog();
    static MessageLog& Current();

    void Name(win::HWND hwnd, std::string name) { names_[hwnd] = std::move(name); }
    // The name of the next window not known yet: the one being created.
    void NameNext(std::string name) { nextName_ = std::move(name); }
    std::string NameOf(win::HWND hwnd) const;
    win::HWND Handle(const std::string& name) const;
    // Messages that are not recorded; WM_NCHITTEST, WM_SETCURSOR and WM_GETTEXT at first.
    void Ignore(std::initializer_list<win::UINT> messages) { ignored_.insert(messages); }
    void Watch(std::initializer_list<win::UINT> messages);
    void On(win::HWND hwnd, Handler handler) { handlers_[hwnd] = std::move(handler); }

    std::vector<Logged> Take();
    const std::vector<Logged>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

    win::LRESULT Receive(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

private:
    std::map<win::HWND, std::string> names_;
    std::string nextName_;
    std::set<win::UINT> ignored_;
    std::map<win::HWND, Handler> handlers_;
    std::vector<Logged> entries_;
};

// The procedure of the recording classes.
win::LRESULT RecordingProcedure(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// Registers a recording class (once per name and style) and returns its name.
const char* RecordingClass(const char* name, win::UINT style = 0, win::HBRUSH background = {});

std::string MessageName(win::UINT message);

// Passes when the messages match the table one for one, in order; otherwise shows both.
::testing::AssertionResult SequenceIs(const std::vector<Logged>& actual, const std::vector<Expected>& expected);

// The messages of one window only, or of only some numbers.
std::vector<Logged> Only(const std::vector<Logged>& log, const std::string& window);
std::vector<win::UINT> NumbersOf(const std::vector<Logged>& log);

} // namespace velmora::test
