// What the backup store records of an operation: what it was, when, and each file it
// changed with that file's kept bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// One file an operation changed: its path in the tree, its bytes from before (none when
// it did not exist) and a fingerprint of what the operation left in it.
struct KeptFile {
    std::string path; // relative to the tree's folder, '/' between names
    std::optional<std::filesystem::path> before;
    std::optional<std::string> after; // the fingerprint; nullopt when the operation removed it
};

struct KeptOperation {
    int id = 0;
    std::int64_t time = 0; // seconds since 1970, UTC
    std::string what;
    std::vector<KeptFile> files;
};

} // namespace velmora
