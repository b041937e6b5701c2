// One task's queue of posted messages and its quit flag. Posted messages come out in the
// order they went in; WM_QUIT is a flag, not a message, and is retrieved only when no
// posted message is left.
#pragma once

#include "platform/user/WinUser.h"

#include <deque>
#include <map>

namespace velmora {

class MessageQueue {
public:
    static constexpr std::size_t Capacity = 10000;

    // False when the queue is full.
    bool Post(const win::MSG& message);
    std::deque<win::MSG>& Posted() { return posted_; }
    const std::deque<win::MSG>& Posted() const { return posted_; }
    void RemoveFor(win::HWND hwnd);

    void PostQuit(int exitCode)
    {
        quitPosted_ = true;
        quitCode_ = exitCode;
    }
    bool QuitPosted() const { return quitPosted_; }
    int QuitCode() const { return quitCode_; }
    void ClearQuit() { quitPosted_ = false; }

    // The last message retrieved, for GetMessagePos and GetMessageTime.
    win::MSG lastRetrieved{};

private:
    std::deque<win::MSG> posted_;
    bool quitPosted_ = false;
    int quitCode_ = 0;
};

// Every task's queue, made when first asked for.
class TaskQueues {
public:
    MessageQueue& Of(win::HTASK task) { return queues_[task]; }

private:
    std::map<win::HTASK, MessageQueue> queues_;
};

} // namespace velmora
