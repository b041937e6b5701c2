// The running frames form a stack because a hook may itself retrieve messages (a nested
// loop inside a hook), which runs the chain again inside the outer run.
#include "platform/user/internal/HookChain.h"

#include <algorithm>

namespace velmora {
namespace {

// Keeps the installed hooks and calls those that match a type and a task, one after another. Call
// takes a snapshot and starts its first hook that is not removed; the walk goes on only when that
// hook calls CallNext, which finds the run on the running_ stack and enters CallFrom at the next
// place. A hook that returns without doing so ends the walk, and its result is the answer.
bool IsSupported(int type)
{
    return type == win::WH_GETMESSAGE || type == win::WH_CALLWNDPROC || type == win::WH_KEYBOARD ||
           type == win::WH_MOUSE || type == win::WH_MSGFILTER;
}

} // namespace

win::HHOOK HookChain::Install(int type, win::HOOKPROC procedure, win::HINSTANCE instance, win::HTASK task)
{
    if (!IsSupported(type) || !procedure)
        return win::HHOOK{};
    auto hook = std::make_shared<Hook>();
    hook->handle = win::HHOOK{nextHandle_++};
    hook->type = type;
    hook->procedure = procedure;
    hook->instance = instance;
    hook->task = task;
    hooks_.insert(hooks_.begin(), hook);
    return hook->handle;
}

bool HookChain::Remove(win::HHOOK hook)
{
    auto found =
        std::find_if(hooks_.begin(), hooks_.end(), [hook](const auto& entry) { return entry->handle == hook; });
    if (hook == win::HHOOK{} || found == hooks_.end())
        return false;
    (*found)->removed = true;
    // The flag is set as well as the entry erased because a running snapshot still holds this hook
    // and learns only from the flag that it is gone.
    hooks_.erase(found);
    return true;
}

void HookChain::RemoveAll()
{
    for (const auto& hook : hooks_)
        hook->removed = true;
    hooks_.clear();
}

bool HookChain::HasHooks(int type, win::HTASK task) const
{
    return std::any_of(hooks_.begin(), hooks_.end(), [&](const auto& hook) {
        return hook->type == type && (hook->task == win::HTASK{} || hook->task == task);
    });
}

HookChain::Chain HookChain::ChainFor(int type, win::HTASK task) const
{
    Chain chain;
    for (const auto& hook : hooks_)
        if (hook->type == type && (hook->task == win::HTASK{} || hook->task == task))
            chain.push_back(hook);
    return chain;
}

win::LRESULT HookChain::Call(int type, win::HTASK task, int code, win::WPARAM wParam, win::LPARAM lParam)
{
    Frame frame{ChainFor(type, task), 0};
    return CallFrom(frame, 0, code, wParam, lParam);
}

win::LRESULT HookChain::CallFrom(Frame& frame, std::size_t index, int code, win::WPARAM wParam, win::LPARAM lParam)
{
    while (index < frame.chain.size() && frame.chain[index]->removed)
        ++index;
    if (index >= frame.chain.size())
        return 0;
    // Nested CallNext calls share one frame, so the index is put back on return, also when the
    // procedure throws. In a chain of A, B and C, A at 0 calls B at 1; once B returns, a further
    // CallNext from A must count from 0 again.
    std::size_t previous = frame.index;
    frame.index = index;
    running_.push_back(&frame);
    struct Restore {
        HookChain& chain;
        Frame& frame;
        std::size_t previous;
        ~Restore()
        {
            chain.running_.pop_back();
            frame.index = previous;
        }
    } restore{*this, frame, previous};
    return frame.chain[index]->procedure(code, wParam, lParam);
}

win::LRESULT HookChain::CallNext(win::HHOOK hook, int code, win::WPARAM wParam, win::LPARAM lParam)
{
    // Look for the chain run that holds the handle, innermost first.
    for (auto it = running_.rbegin(); it != running_.rend(); ++it) {
        Frame& frame = **it;
        auto found = std::find_if(frame.chain.begin(), frame.chain.end(),
                                  [hook](const auto& entry) { return entry->handle == hook; });
        if (found != frame.chain.end())
            return CallFrom(frame, static_cast<std::size_t>(found - frame.chain.begin()) + 1, code, wParam, lParam);
    }
    // The handle is in no run, so the place of the hook now running decides: from index 1 the call
    // goes on to 2.
    if (!running_.empty()) {
        Frame& frame = *running_.back();
        return CallFrom(frame, frame.index + 1, code, wParam, lParam);
    }
    // Called outside any run: go on after the hook in its own chain.
    auto found =
        std::find_if(hooks_.begin(), hooks_.end(), [hook](const auto& entry) { return entry->handle == hook; });
    if (found == hooks_.end())
        return 0;
    // The chain is rebuilt for the hook's own type and task, so the hook is always found in it;
    // for an unbound hook it holds only unbound ones.
    Frame frame{ChainFor((*found)->type, (*found)->task), 0};
    auto self = std::find(frame.chain.begin(), frame.chain.end(), *found);
    return CallFrom(frame, static_cast<std::size_t>(self - frame.chain.begin()) + 1, code, wParam, lParam);
}

} // namespace velmora
