// The balloon window tests' fixture.
#include "tests/Balloon/BalloonSession.h"

#include "Balloon/BalloonUnit.h"
#include "platform/kernel/Task.h"

#include <stdexcept>

namespace velmora::test {

BalloonSession::BalloonSession()
{
    InitializeBalloonUnit();
}

void BalloonSession::RestartOnScreen(int width, int height)
{
    RunExitProcs();
    system_.reset();
    system_ = std::make_unique<WindowSystem>(display_, width, height);
    InitializeToolkit(win::HINSTANCE{});
    InitializeBalloonUnit();
}

TBalloonHintWindow& BalloonSession::Balloon()
{
    auto* balloon = dynamic_cast<TBalloonHintWindow*>(Application->HintWindow());
    if (!balloon)
        throw std::logic_error("the application's hint window is no balloon");
    return *balloon;
}

void BalloonSession::ShowBalloonAt(win::POINT pointer, std::string_view text)
{
    win::SetCursorPos(pointer.x, pointer.y);
    // The move that setting the position queues, taken now: the toolkit, seeing the
    // pointer come to another control, would hide a balloon that shows already.
    Drain();
    Balloon().ActivateHint(win::RECT{0, 0, 10, 10}, text);
}

bool BalloonSession::BalloonShows()
{
    THintWindow* window = Application->HintWindow();
    return window && window->HandleAllocated() && win::IsWindowVisible(window->ExistingHandle());
}

std::optional<win::RECT> BalloonSession::ShownRect()
{
    if (!BalloonShows())
        return std::nullopt;
    win::RECT rect{};
    win::GetWindowRect(Application->HintWindow()->ExistingHandle(), &rect);
    return rect;
}

bool BalloonSession::AnyMessageHook()
{
    return System().Hooks().HasHooks(win::WH_GETMESSAGE, win::GetCurrentTask());
}

} // namespace velmora::test
