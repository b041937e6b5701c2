// The toolkit's speed in compositions of the screen: building and showing a form of
// sixty controls until its first frame is on the screen, and one key typed into an edit
// box until the screen shows it, each beside ComposeScreenOfSixtyChildren in the same run.
// The goals: the form at most 20 compositions, the key at most a tenth of one.
#include "bench/platform/user/ScreenOfSixtyChildren.h"
#include "bench/toolkit/SixtyControlForm.h"

#include "platform/user/VirtualKeys.h"
#include "platform/user/WindowSystem.h"
#include "toolkit/Units.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/core/Application.h"
#include "toolkit/core/Form.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace velmora::bench {
namespace {

// A headless session with the toolkit started, as a library built on it starts it.
class ToolkitSession {
public:
    ToolkitSession() : system_(display_, 640, 480) { InitializeToolkit(win::HINSTANCE{}); }
    ~ToolkitSession() { RunExitProcs(); }
    ToolkitSession(const ToolkitSession&) = delete;
    ToolkitSession& operator=(const ToolkitSession&) = delete;

    WindowSystem& System() { return system_; }

    // Handles messages the way the toolkit's loop does until none is queued and no
    // window waits to be painted: the screen is then fully composed.
    void Settle()
    {
        while (Application->ProcessMessage()) {}
        system_.TakeScreenChanges();
    }

private:
    BenchDisplay display_;
    WindowSystem system_;
};

std::unique_ptr<TForm> BuildForm(const SixtyControlForm& design)
{
    auto form = std::make_unique<TForm>(Application);
    form->ReadLayout(design.Layout());
    form->Create();
    return form;
}

void BuildAndShowFormToFirstFrame(benchmark::State& state)
{
    ToolkitSession session;
    const SixtyControlForm design;
    session.Settle();
    for (auto _ : state) {
        std::unique_ptr<TForm> form = BuildForm(design);
        form->Show();
        session.Settle();
        // Taking the form away again, and the repainting of what it covered, is not
        // part of the cost.
        state.PauseTiming();
        form.reset();
        session.Settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

void KeyInEditToRecomposedFrame(benchmark::State& state)
{
    constexpr int KeysBeforeClearing = 64;
    ToolkitSession session;
    const SixtyControlForm design;
    std::unique_ptr<TForm> form = BuildForm(design);
    form->Show();
    auto& edit = form->Component<TEdit>(SixtyControlForm::FirstEdit);
    edit.SetText("");
    edit.SetFocus();
    session.Settle();
    int typed = 0;
    for (auto _ : state) {
        session.System().InjectKey('A', true);
        session.System().InjectKey('A', false);
        session.Settle();
        if (++typed == KeysBeforeClearing) {
            state.PauseTiming();
            edit.SetText("");
            session.Settle();
            typed = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(ComposeScreenOfSixtyChildren)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildAndShowFormToFirstFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyInEditToRecomposedFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora::bench
