// Remembered resolutions of DOS paths to host paths. Resolving a path lists every folder
// on the way whose entry is not spelled exactly as the path spells it, which costs many
// times a read of an unchanged file; a resolution is therefore kept and used again until
// a change in a folder it walked through touches a name it looked up there.
//
// The folders are watched through one inotify instance for the cache's life: closing an
// instance waits for the kernel for milliseconds, far more than a durable write. The
// kernel signals the thread that made the instance (SIGIO) while it queues a change, so
// the signal is taken before that thread next returns from the kernel: a change made
// before a resolution begins, by this program or another, is always seen there, and a
// resolution of an unchanged path makes no system call at all. Used from another thread,
// the cache reads the queue itself at each resolution. Where inotify or the signal is not
// to be had, nothing is kept or the queue is read each time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct inotify_event;

namespace velmora {

class ResolutionCache {
public:
    // A name looked up in a watched folder, and the entry found for it (empty for none):
    // a change of an entry of that folder whose name equals it but for case, or of the
    // folder itself, drops the resolution. One change does not: the found file, the last
    // of the walk, replaced under its own name by another plain file, as a durable write
    // does. An empty name depends on the folder alone.
    struct Lookup {
        int watch;
        std::string name;
        std::string found;
    };
    using Lookups = std::vector<Lookup>;

    ResolutionCache() = default;
    ~ResolutionCache();
    ResolutionCache(const ResolutionCache&) = delete;
    ResolutionCache& operator=(const ResolutionCache&) = delete;

    // The host path kept for key, when no change has touched it since.
    std::optional<std::filesystem::path> Find(const std::string& key);

    // A resolution watches each folder before it reads its entries, so that no change
    // after the reading goes unseen, and is kept only when every watch could be set.
    bool Watch(const std::filesystem::path& folder, std::string_view name, Lookups& lookups);
    void Keep(const std::string& key, const std::filesystem::path& host, Lookups lookups);

    // Drops every resolution; the watcher stays.
    void Clear();

private:
    struct Kept {
        std::filesystem::path host;
        Lookups lookups;
    };

    bool Watching();
    void Stop();
    void TakeNews();
    void Apply(const inotify_event& event);
    static bool Touches(const inotify_event& event, const Kept& kept);

    int inotify_ = -1;
    int generation_ = -1;      // the fork generation the instance belongs to
    bool signalled_ = false;   // the kernel signals owner_ of news
    pthread_t owner_{};        // the thread that made the instance
    std::uint64_t newsSeen_{}; // the signal count when the queue was last read
    std::unordered_set<int> watches_;
    std::unordered_map<std::string, Kept> kept_;
};

} // namespace velmora
