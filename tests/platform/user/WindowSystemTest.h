// The fixture of the window system's tests: a 640 x 480 headless screen on a virtual
// clock, a message log, and helpers that create named recording windows.
#pragma once

#include "MessageLog.h"
#include "TestDisplay.h"

#include "platform/user/WindowSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmora::test {

class WindowSystemTest : public ::testing::Test {
protected:
    WindowSystemTest() : system_(std::make_unique<WindowSystem>(display_)) {}

    WindowSystem& System() { return *system_; }
    TestDisplay& Display() { return display_; }
    MessageLog& Log() { return log_; }

    // A recording window; its messages are logged under the name.
    win::HWND Make(const std::string& name, win::DWORD style, win::RECT rect, win::HWND parent = {},
                   win::DWORD exStyle = 0, const char* className = nullptr, int id = 0)
    {
        const char* recording = className ? className : RecordingClass("Recording");
        // The name is known before the first message, so that creation is logged under it.
        log_.NameNext(name);
        win::HWND hwnd =
            win::CreateWindowEx(exStyle, recording, name.c_str(), style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, static_cast<win::HMENU>(id), win::HINSTANCE{}, nullptr);
        log_.NameNext("");
        if (hwnd != win::HWND{})
            log_.Name(hwnd, name);
        return hwnd;
    }

    TestDisplay display_;
    MessageLog log_;
    std::unique_ptr<WindowSystem> system_;
};

} // namespace velmora::test
