// A disk image file as a block device: a raw image (.img, .ima, .hdd, a flat Bochs disk),
// or a fixed VHD, whose disk is the file but its last 512 bytes (the footer).
#pragma once

#include "platform/kernel/fat/BlockDevice.h"

namespace velmora {

class FileBlockDevice final : public BlockDevice {
public:
    // fd is taken over and closed with the device; size is the disk's length, which a
    // footer after it makes shorter than the file.
    FileBlockDevice(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~FileBlockDevice() override;
    FileBlockDevice(const FileBlockDevice&) = delete;
    FileBlockDevice& operator=(const FileBlockDevice&) = delete;

    bool Read(std::uint64_t offset, std::span<std::uint8_t> bytes) override;
    bool Write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    bool Flush() override;
    std::uint64_t Size() const override { return size_; }

private:
    int fd_;
    std::uint64_t size_;
};

} // namespace velmora
