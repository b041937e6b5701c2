// Disk containers (dynamic VHD, VDI, VMDK, qcow2) as block devices: qemu-nbd, started as
// a child process serving a Unix socket, opens the container in its own format, and
// libnbd reads and writes the disk inside it. The container is never converted, resized
// or renamed; qemu-nbd holds QEMU's own locks on it while it runs.
#pragma once

#include "platform/kernel/fat/BlockDevice.h"

#include <filesystem>
#include <memory>

namespace velmora {

// The disk inside a container. Throws ImageError when qemu-nbd cannot open it, or when it
// has a backing file or snapshots, which a write inside it would leave out of step.
std::shared_ptr<BlockDevice> OpenContainer(const std::filesystem::path& image);

} // namespace velmora
