// Message hooks: each hook type has a chain, newest first; a hook bound to a task sees
// only what that task does, one bound to no task sees every task. A chain is walked from
// a snapshot, so a hook may unhook itself (or another) while the chain runs: a removed
// hook is never called again, and CallNextHookEx from inside a hook still reaches the
// rest of the chain even when the handle it passes is no longer installed (or is 0).
#pragma once

#include "platform/user/WinUser.h"

#include <memory>
#include <vector>

namespace velmora {

class HookChain {
public:
    // The null handle for an unsupported type or a missing procedure.
    win::HHOOK Install(int type, win::HOOKPROC procedure, win::HINSTANCE instance, win::HTASK task);
    bool Remove(win::HHOOK hook);
    void RemoveAll();
    bool HasHooks(int type, win::HTASK task) const;

    // Runs the chain of a type for a task from its newest hook; 0 when it is empty.
    win::LRESULT Call(int type, win::HTASK task, int code, win::WPARAM wParam, win::LPARAM lParam);
    // Passes the call on to the hook after `hook` in the chain that is running; with a
    // handle that is not in that chain, after the hook that is running now.
    win::LRESULT CallNext(win::HHOOK hook, int code, win::WPARAM wParam, win::LPARAM lParam);

private:
    struct Hook {
        win::HHOOK handle{};
        int type = 0;
        win::HOOKPROC procedure = nullptr;
        win::HINSTANCE instance{};
        win::HTASK task{};
        bool removed = false;
    };
    using Chain = std::vector<std::shared_ptr<Hook>>;
    struct Frame {
        Chain chain;
        std::size_t index = 0;
    };

    Chain ChainFor(int type, win::HTASK task) const;
    win::LRESULT CallFrom(Frame& frame, std::size_t index, int code, win::WPARAM wParam, win::LPARAM lParam);

    Chain hooks_;                 // newest first
    std::vector<Frame*> running_; // innermost last
    std::uint32_t nextHandle_ = 0x00A70001;
};

} // namespace velmora
