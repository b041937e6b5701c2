// The toolkit test fixture.
#include "tests/toolkit/support/ToolkitTest.h"

#include "platform/gdi/Png.h"
#include "toolkit/core/WinControl.h"

namespace velmora::test {

const ComponentClass& TestForm::Class() const
{
    static const ComponentClass formClass{"TTestForm", [](TComponent* owner) { return new TestForm(owner); }};
    return formClass;
}

std::function<void()> TestForm::Handler(std::string_view name)
{
    auto found = handlers.find(name);
    return found == handlers.end() ? std::function<void()>{} : found->second;
}

ToolkitTest::ToolkitTest() : system_(std::make_unique<WindowSystem>(display_))
{
    InitializeToolkit(win::HINSTANCE{});
}

ToolkitTest::~ToolkitTest()
{
    RunExitProcs();
    system_.reset();
}

TestForm& ToolkitTest::MakeForm(const ComponentLayout& layout,
                                std::map<std::string, std::function<void()>, std::less<>> handlers)
{
    auto* form = new TestForm(Application);
    form->handlers = std::move(handlers);
    form->ReadLayout(layout);
    form->Create();
    return *form;
}

void ToolkitTest::RunSteps()
{
    while (!display_.Finished() && !Application->Terminated())
        Application->HandleMessage();
    Drain();
}

void ToolkitTest::Drain()
{
    while (!Application->Terminated() && Application->ProcessMessage()) {}
}

std::string ToolkitTest::FocusedName()
{
    TWinControl* control = TWinControl::FromHandle(win::GetFocus());
    return control ? control->Name() : "?";
}

std::filesystem::path ToolkitTest::Screenshot(const std::string& name)
{
    Drain();
    std::filesystem::path folder = std::filesystem::path(VELMORA_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / (name + ".png");
    WritePng(system_->Screen(), file);
    return file;
}

} // namespace velmora::test
