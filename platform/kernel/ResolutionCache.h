// Remembered resolutions of DOS paths to host paths. Resolving a path lists every folder
// on the way whose entry is not spelled exactly as the path spells it, which costs many
// times a read of an unchanged file; a resolution is therefore kept and used again until
// any folder it walked through changes. The folders are watched through inotify, so a
// change by another program (a new spelling that would now win, a rename, a removal) is
// seen at the next resolution, at the cost of one read of the watch's queue. Where
// inotify is not to be had, nothing is kept.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace velmora {

class ResolutionCache {
public:
    ResolutionCache() = default;
    ~ResolutionCache();
    ResolutionCache(const ResolutionCache&) = delete;
    ResolutionCache& operator=(const ResolutionCache&) = delete;

    // The host path kept for key, when no folder it depends on has changed since.
    std::optional<std::filesystem::path> Find(const std::string& key);

    // A resolution watches each folder before it reads its entries, so that no change
    // after the reading goes unseen, and is kept only when every watch could be set.
    bool Watch(const std::filesystem::path& folder);
    void Keep(const std::string& key, const std::filesystem::path& host);

    void Clear();

private:
    bool Watching();
    void Stop();

    int inotify_ = -1;
    int generation_ = -1; // the fork generation the watch belongs to
    std::unordered_map<std::string, std::filesystem::path> kept_;
};

} // namespace velmora
