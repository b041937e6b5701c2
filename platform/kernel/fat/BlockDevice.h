// A disk as the FAT layer sees it: bytes at offsets, read and written in place, and a
// flush that returns once everything written before it is on the disk. A write that
// returns false may have written part of its bytes; the caller then stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace velmora {

class BlockDevice {
public:
    virtual ~BlockDevice() = default;

    virtual bool Read(std::uint64_t offset, std::span<std::uint8_t> bytes) = 0;
    virtual bool Write(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
    virtual bool Flush() = 0;
    virtual std::uint64_t Size() const = 0;
};

// A stretch of another device (a partition): offsets start at its first byte, and
// nothing before or after it can be read or written through it.
class DeviceWindow final : public BlockDevice {
public:
    DeviceWindow(std::shared_ptr<BlockDevice> device, std::uint64_t start, std::uint64_t length)
        : device_(std::move(device)), start_(start), length_(length)
    {}

    bool Read(std::uint64_t offset, std::span<std::uint8_t> bytes) override
    {
        return Within(offset, bytes.size()) && device_->Read(start_ + offset, bytes);
    }
    bool Write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        return Within(offset, bytes.size()) && device_->Write(start_ + offset, bytes);
    }
    bool Flush() override { return device_->Flush(); }
    std::uint64_t Size() const override { return length_; }

private:
    bool Within(std::uint64_t offset, std::size_t count) const
    {
        return offset <= length_ && count <= length_ - offset;
    }

    std::shared_ptr<BlockDevice> device_;
    std::uint64_t start_;
    std::uint64_t length_;
};

} // namespace velmora
