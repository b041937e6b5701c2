// Kept DOS path resolutions, each dropped when a change touches a name it looked up.
#include "platform/kernel/ResolutionCache.h"

#include "platform/kernel/AnsiCase.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

// Changes to a folder's entries, and to the folder itself, that can change what a name
// in it resolves to.
constexpr std::uint32_t WatchedChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Changes after which nothing reached through the folder can be trusted.
constexpr std::uint32_t FolderChanges = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

// Kept resolutions: more than a session's profile files need, and few enough that
// matching a change against all of them costs nothing worth counting.
constexpr std::size_t MaximumKept = 64;

// Watched folders, far below the system's limits; past them the watches start afresh.
constexpr std::size_t MaximumWatches = 256;

// A child made by fork shares the parent's watch queue, whose signals go to the parent;
// reading it there would take the parent's news away. The child therefore starts afresh.
int forkGeneration = 0;

void CountFork()
{
    ++forkGeneration;
}

// Counts the kernel's signals of news on any cache's queue. The handler runs on the
// thread that reads the count, so nothing but the count itself is shared.
std::atomic<std::uint64_t> newsSignalled{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
struct sigaction earlierHandler {};

void CountNews(int signal, siginfo_t* info, void* context)
{
    newsSignalled.fetch_add(1, std::memory_order_release);
    if (earlierHandler.sa_flags & SA_SIGINFO) {
        if (earlierHandler.sa_sigaction)
            earlierHandler.sa_sigaction(signal, info, context);
    } else if (earlierHandler.sa_handler != SIG_DFL && earlierHandler.sa_handler != SIG_IGN) {
        earlierHandler.sa_handler(signal);
    }
}

// Installed once and never removed: a signal still pending when a queue is closed must
// not meet SIGIO's default action, which ends the process.
bool NewsSignalInstalled()
{
    static const bool installed = [] {
        ::pthread_atfork(nullptr, nullptr, CountFork);
        struct sigaction action {};
        action.sa_sigaction = CountNews;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGIO, &action, &earlierHandler) == 0;
    }();
    return installed;
}

bool SignalBlocked(int signal)
{
    sigset_t blocked;
    return ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, signal) == 1;
}

// Asks the kernel to signal the calling thread whenever it queues news on inotify.
bool SignalNewsToThisThread(int inotify)
{
    if (!NewsSignalInstalled() || SignalBlocked(SIGIO))
        return false;
    f_owner_ex owner{F_OWNER_TID, ::gettid()};
    return ::fcntl(inotify, F_SETOWN_EX, &owner) == 0 && ::fcntl(inotify, F_SETSIG, 0) == 0 &&
           ::fcntl(inotify, F_SETFL, O_NONBLOCK | O_ASYNC) == 0;
}

} // namespace

ResolutionCache::~ResolutionCache()
{
    Stop();
}

bool ResolutionCache::Watching()
{
    if (generation_ != forkGeneration || inotify_ < 0) {
        // In a child the queue is the parent's as well, so closing it here is quick.
        Stop();
        NewsSignalInstalled();
        generation_ = forkGeneration;
        inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The count is taken before any watch is set, so that no signal goes unnoticed.
        newsSeen_ = newsSignalled.load(std::memory_order_acquire);
        signalled_ = inotify_ >= 0 && SignalNewsToThisThread(inotify_);
        owner_ = ::pthread_self();
    }
    return inotify_ >= 0;
}

void ResolutionCache::Stop()
{
    if (inotify_ >= 0)
        ::close(inotify_);
    inotify_ = -1;
    watches_.clear();
    kept_.clear();
}

// Reads the queue when the kernel has signalled news since it was last read (or always,
// where it does not signal this thread), and drops what the news touches. The count is
// taken before the reading, so news queued while reading is read again next time.
void ResolutionCache::TakeNews()
{
    if (signalled_ && ::pthread_equal(::pthread_self(), owner_)) {
        std::uint64_t signalled = newsSignalled.load(std::memory_order_acquire);
        if (signalled == newsSeen_)
            return;
        newsSeen_ = signalled;
    }
    alignas(inotify_event) std::array<char, 4096> events;
    for (;;) {
        ssize_t count = ::read(inotify_, events.data(), events.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // Any failure but an empty queue leaves the news unknown.
            if (count == 0 || errno != EAGAIN)
                kept_.clear();
            return;
        }
        for (ssize_t at = 0; at < count;) {
            // The kernel pads each name so that the next event is aligned.
            const auto& event = *reinterpret_cast<const inotify_event*>(events.data() + at);
            Apply(event);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
}

void ResolutionCache::Apply(const inotify_event& event)
{
    if (event.mask & IN_Q_OVERFLOW) {
        kept_.clear();
        return;
    }
    if (event.mask & IN_IGNORED)
        watches_.erase(event.wd);
    std::erase_if(kept_, [&](const auto& entry) { return Touches(event, entry.second); });
}

bool ResolutionCache::Touches(const inotify_event& event, const Kept& kept)
{
    bool wholeFolder = (event.mask & FolderChanges) != 0;
    std::string_view name(event.name, event.len == 0 ? 0 : ::strnlen(event.name, event.len));
    auto touches = [&](const Lookup& lookup) {
        return lookup.watch == event.wd && (wholeFolder || EqualsIgnoringAsciiCase(lookup.name, name));
    };
    auto touched = std::find_if(kept.lookups.begin(), kept.lookups.end(), touches);
    if (touched == kept.lookups.end())
        return false;
    // The found file replaced under the same name leaves the same name the winner. The
    // newcomer is looked at now, not when it came: whatever came between left news of its
    // own, and only what is there now matters. A link in its place leads who knows where.
    bool replaced = !wholeFolder && (event.mask & (IN_CREATE | IN_MOVED_TO)) && touched->found == name &&
                    touched + 1 == kept.lookups.end();
    struct stat status {};
    return !replaced || ::lstat(kept.host.c_str(), &status) != 0 || !S_ISREG(status.st_mode);
}

std::optional<std::filesystem::path> ResolutionCache::Find(const std::string& key)
{
    if (kept_.empty() || !Watching())
        return std::nullopt;
    TakeNews();
    auto found = kept_.find(key);
    if (found == kept_.end())
        return std::nullopt;
    return found->second.host;
}

bool ResolutionCache::Watch(const std::filesystem::path& folder, std::string_view name, Lookups& lookups)
{
    if (!Watching())
        return false;
    // Past the limit every watch goes, those of the resolution under way too, which is
    // therefore not kept; the next one starts afresh.
    if (watches_.size() >= MaximumWatches) {
        for (int watch : watches_)
            ::inotify_rm_watch(inotify_, watch);
        watches_.clear();
        kept_.clear();
        return false;
    }
    int watch = ::inotify_add_watch(inotify_, folder.c_str(), WatchedChanges);
    if (watch < 0)
        return false;
    watches_.insert(watch);
    lookups.push_back(Lookup{watch, std::string(name), {}});
    return true;
}

void ResolutionCache::Keep(const std::string& key, const std::filesystem::path& host, Lookups lookups)
{
    // Watches set by another instance (before a fork) mean nothing to this one.
    if (inotify_ < 0 || generation_ != forkGeneration)
        return;
    // News queued during the walk is applied at the next Find, after this, so a change
    // made while the folders were read drops the resolution made from them.
    if (kept_.size() >= MaximumKept && !kept_.contains(key))
        kept_.clear();
    kept_[key] = Kept{host, std::move(lookups)};
}

void ResolutionCache::Clear()
{
    kept_.clear();
}

} // namespace velmora
