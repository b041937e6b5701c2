// Kept DOS path resolutions, dropped all at once when a watched folder changes.
#include "platform/kernel/ResolutionCache.h"

#include <array>
#include <cerrno>
#include <mutex>
#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace velmora {
namespace {

// Changes to a folder's entries, and to the folder itself, that can change what a name
// in it resolves to.
constexpr std::uint32_t WatchedChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Kept resolutions: more than a session's profile files need, and few enough that the
// watches stay far below the system's limits.
constexpr std::size_t MaximumKept = 64;

// A child made by fork shares the parent's watch queue; reading it there would take the
// parent's news away. Each side therefore starts afresh after a fork.
int forkGeneration = 0;

void CountFork()
{
    ++forkGeneration;
}

} // namespace

ResolutionCache::~ResolutionCache()
{
    Stop();
}

bool ResolutionCache::Watching()
{
    static std::once_flag registered;
    std::call_once(registered, [] { ::pthread_atfork(nullptr, nullptr, CountFork); });
    if (generation_ != forkGeneration || inotify_ < 0) {
        Stop();
        generation_ = forkGeneration;
        inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    return inotify_ >= 0;
}

void ResolutionCache::Stop()
{
    if (inotify_ >= 0)
        ::close(inotify_);
    inotify_ = -1;
    kept_.clear();
}

std::optional<std::filesystem::path> ResolutionCache::Find(const std::string& key)
{
    if (kept_.empty() || !Watching())
        return std::nullopt;
    // Any news at all drops everything: changes are rare, and precise bookkeeping of
    // which resolution used which folder would cost more than resolving again.
    alignas(inotify_event) std::array<char, 4096> events;
    if (::read(inotify_, events.data(), events.size()) > 0 || errno != EAGAIN) {
        Stop();
        return std::nullopt;
    }
    auto found = kept_.find(key);
    if (found == kept_.end())
        return std::nullopt;
    return found->second;
}

bool ResolutionCache::Watch(const std::filesystem::path& folder)
{
    if (kept_.size() >= MaximumKept)
        Stop();
    return Watching() && ::inotify_add_watch(inotify_, folder.c_str(), WatchedChanges) >= 0;
}

void ResolutionCache::Keep(const std::string& key, const std::filesystem::path& host)
{
    if (Watching())
        kept_[key] = host;
}

void ResolutionCache::Clear()
{
    Stop();
}

} // namespace velmora
