// Keeping two programs from writing one disk image at once. QEMU marks an image it uses
// with open-file-description locks on single bytes: 100 + n while it holds permission n
// (0 consistent read, 1 write, 2 unchanged write, 3 resize, 4 graph change), 200 + n
// while it does not let others have permission n. Velmora takes the same bytes as a
// writer does, so QEMU refuses an image Velmora has open and Velmora one QEMU has.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

// Why another process keeps fd's image from being written: it holds QEMU's lock bytes
// (100-101, 200 and up) or has the image open for writing; with the process's id and
// name where they can be found. nullopt when no other process does.
std::optional<std::string> ImageInUse(int fd);

// Takes QEMU's lock bytes of a writer on fd, held until its description is closed:
// false when another process holds a byte that conflicts.
bool HoldWriterLocks(int fd);

} // namespace velmora
