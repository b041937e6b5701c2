// The fixture of the toolkit's tests: a 640 x 480 headless window system on a virtual
// clock, the toolkit started as a library starts it (application and screen objects),
// a form class whose handlers a test names, and screenshots into the build's
// test-output folder.
#pragma once

#include "tests/platform/user/TestDisplay.h"

#include "platform/user/WindowSystem.h"
#include "toolkit/Units.h"
#include "toolkit/core/Application.h"
#include "toolkit/core/Form.h"
#include "toolkit/core/Layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace velmora::test {

// A form built from a test's layout; the layout's handler names are looked up in
// `handlers`, which the test fills before building.
class TestForm : public TForm {
public:
    explicit TestForm(TComponent* owner) : TForm(owner) {}
    const ComponentClass& Class() const override;

    std::map<std::string, std::function<void()>, std::less<>> handlers;

protected:
    std::function<void()> Handler(std::string_view name) override;
};

class ToolkitTest : public ::testing::Test {
protected:
    ToolkitTest();
    ~ToolkitTest() override;

    WindowSystem& System() { return *system_; }
    TestDisplay& Display() { return display_; }

    // Builds a TestForm owned by the application from the layout, with the handlers
    // given, and runs its OnCreate. The application destroys it at the end, or the test
    // may delete it.
    TestForm& MakeForm(const ComponentLayout& layout,
                       std::map<std::string, std::function<void()>, std::less<>> handlers = {});

    // Handles messages until the display's steps have all run and the queue is empty.
    void RunSteps();
    // Handles what is queued now, without waiting.
    void Drain();

    // Writes the screen as test-output/<name>.png in the build folder; answers the path.
    std::filesystem::path Screenshot(const std::string& name);

    // The designer name of the control that has the focus; "?" when it is none of ours.
    static std::string FocusedName();

    // The control of a form by name (fails the test when missing).
    template <typename T>
    T& Find(TComponent& form, std::string_view name)
    {
        return form.Component<T>(name);
    }

    TestDisplay display_;
    std::unique_ptr<WindowSystem> system_;
};

} // namespace velmora::test
