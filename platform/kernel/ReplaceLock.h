// Serialising the read-edit-replace of files across processes. Writers that each read a
// file, change it and replace it would otherwise lose each other's changes; holding this
// lock from the read to the replacement makes them take turns. The lock is an advisory
// lock on the folder the file is replaced in, so it leaves no file of its own beside the
// user's files, and the system drops it when its holder ends, however it ends.
#pragma once

#include <filesystem>

namespace velmora {

class ReplaceLock {
public:
    // Waits for the lock of the folder that a replacement of file writes in. A folder that
    // cannot be opened for the lock (missing, or not readable) is not locked: the write
    // then goes on unserialised and fails or succeeds as it would have alone.
    explicit ReplaceLock(const std::filesystem::path& file);
    ~ReplaceLock();
    ReplaceLock(const ReplaceLock&) = delete;
    ReplaceLock& operator=(const ReplaceLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace velmora
