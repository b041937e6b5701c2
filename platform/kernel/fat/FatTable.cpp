// FAT12 packs two entries in three bytes (an even entry in the low 12 bits, an odd one in
// the high 12); FAT16 entries are 16-bit little-endian words.
#include "platform/kernel/fat/FatTable.h"

#include <algorithm>

namespace velmora {

std::optional<FatTable> FatTable::Load(BlockDevice& volume, const FatGeometry& geometry)
{
    FatTable table(geometry);
    table.bytes_.resize(geometry.FatBytes());
    if (!volume.Read(geometry.FatOffset(0), table.bytes_))
        return std::nullopt;
    return table;
}

bool FatTable::CopiesAgree(BlockDevice& volume, const FatGeometry& geometry)
{
    std::optional<FatTable> first = Load(volume, geometry);
    if (!first)
        return false;
    std::vector<std::uint8_t> copy(geometry.FatBytes());
    for (std::uint32_t index = 1; index < geometry.fatCount; ++index)
        if (!volume.Read(geometry.FatOffset(index), copy) || copy != first->bytes_)
            return false;
    return true;
}

std::uint32_t FatTable::Get(std::uint32_t cluster) const
{
    if (!geometry_.fat12)
        return std::uint32_t{bytes_[cluster * 2]} | std::uint32_t{bytes_[cluster * 2 + 1]} << 8;
    std::size_t at = cluster + cluster / 2;
    std::uint32_t pair = std::uint32_t{bytes_[at]} | std::uint32_t{bytes_[at + 1]} << 8;
    return cluster % 2 == 0 ? pair & 0xFFF : pair >> 4;
}

void FatTable::Set(std::uint32_t cluster, std::uint32_t value)
{
    std::size_t at = geometry_.fat12 ? cluster + cluster / 2 : std::size_t{cluster} * 2;
    if (!geometry_.fat12) {
        bytes_[at] = static_cast<std::uint8_t>(value);
        bytes_[at + 1] = static_cast<std::uint8_t>(value >> 8);
    } else if (cluster % 2 == 0) {
        bytes_[at] = static_cast<std::uint8_t>(value);
        bytes_[at + 1] = static_cast<std::uint8_t>((bytes_[at + 1] & 0xF0) | ((value >> 8) & 0x0F));
    } else {
        bytes_[at] = static_cast<std::uint8_t>((bytes_[at] & 0x0F) | ((value << 4) & 0xF0));
        bytes_[at + 1] = static_cast<std::uint8_t>(value >> 4);
    }
    changedSectors_.insert(static_cast<std::uint32_t>(at / geometry_.bytesPerSector));
    changedSectors_.insert(static_cast<std::uint32_t>((at + 1) / geometry_.bytesPerSector));
}

std::optional<std::vector<std::uint32_t>> FatTable::Chain(std::uint32_t start,
                                                          std::optional<std::size_t> expected) const
{
    std::vector<std::uint32_t> chain;
    std::vector<bool> seen(std::size_t{geometry_.clusterCount} + 2);
    std::uint32_t cluster = start;
    for (;;) {
        if (!geometry_.IsDataCluster(cluster) || seen[cluster])
            return std::nullopt;
        seen[cluster] = true;
        chain.push_back(cluster);
        if (expected && chain.size() > *expected)
            return std::nullopt;
        std::uint32_t next = Get(cluster);
        if (next >= geometry_.EndOfChain())
            break;
        cluster = next;
    }
    if (expected && chain.size() != *expected)
        return std::nullopt;
    return chain;
}

std::optional<std::vector<std::uint32_t>> FatTable::FreeClusters(std::size_t count) const
{
    std::vector<std::uint32_t> free;
    for (std::uint32_t cluster = 2; free.size() < count && cluster < geometry_.clusterCount + 2; ++cluster)
        if (Get(cluster) == 0)
            free.push_back(cluster);
    if (free.size() < count)
        return std::nullopt;
    return free;
}

bool FatTable::WriteChanges(BlockDevice& volume)
{
    for (std::uint32_t copy = 0; copy < geometry_.fatCount; ++copy) {
        for (std::uint32_t sector : changedSectors_) {
            std::uint64_t at = std::uint64_t{sector} * geometry_.bytesPerSector;
            std::span<const std::uint8_t> bytes(bytes_.data() + at, geometry_.bytesPerSector);
            if (!volume.Write(geometry_.FatOffset(copy) + at, bytes))
                return false;
        }
    }
    changedSectors_.clear();
    return true;
}

} // namespace velmora
