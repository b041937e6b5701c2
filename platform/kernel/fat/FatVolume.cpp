// Reading a FAT volume through checked chains, and the copy-on-write replacement of a file.
#include "platform/kernel/fat/FatVolume.h"

#include "platform/kernel/fat/FatTable.h"
#include "platform/kernel/fat/ImageError.h"

#include <algorithm>
#include <atomic>
#include <ctime>

namespace velmora {
namespace {

constexpr std::size_t RecordSize = 32;

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t end = path.find('\\', at);
        if (end == std::string::npos)
            end = path.size();
        names.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "\\" + name;
}

void PutLittle16(std::uint8_t* bytes, std::uint32_t value)
{
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutLittle32(std::uint8_t* bytes, std::uint32_t value)
{
    PutLittle16(bytes, value);
    PutLittle16(bytes + 2, value >> 16);
}

std::size_t ClustersFor(std::uint64_t size, std::uint64_t clusterBytes)
{
    return static_cast<std::size_t>((size + clusterBytes - 1) / clusterBytes);
}

// The clusters a file's entry says it has, checked against its size; an empty file has
// no chain at all.
std::optional<std::vector<std::uint32_t>> FileChain(const FatEntry& entry, const FatTable& table,
                                                    const FatGeometry& geometry)
{
    std::size_t expected = ClustersFor(entry.size, geometry.ClusterBytes());
    if (expected == 0)
        return entry.start == 0 ? std::optional(std::vector<std::uint32_t>()) : std::nullopt;
    return table.Chain(entry.start, expected);
}

std::uint64_t NextVolumeId()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

} // namespace

FatVolume::FatVolume(std::shared_ptr<BlockDevice> device, std::function<FileStamp()> stamp, std::string label)
    : device_(std::move(device)), stamp_(std::move(stamp)), fallbackLabel_(std::move(label)), volumeId_(NextVolumeId())
{
    std::vector<std::uint8_t> boot(512);
    if (device_->Size() < boot.size() || !device_->Read(0, boot))
        throw ImageError("its boot sector cannot be read");
    geometry_ = ReadGeometry(boot, device_->Size());
    if (!FatTable::CopiesAgree(*device_, geometry_))
        throw ImageError("its FAT copies differ (run fsck.fat on it first)");
    seen_ = VolumeStamp();
}

FileStamp FatVolume::VolumeStamp()
{
    FileStamp stamp = stamp_ ? stamp_() : FileStamp{};
    stamp.version = version_;
    return stamp;
}

// Another program may have written the image since the last look: then nothing kept holds.
void FatVolume::DropWhenChanged()
{
    FileStamp now = VolumeStamp();
    if (now == seen_)
        return;
    seen_ = now;
    resolutions_.clear();
    stamps_.clear();
}

std::optional<DirectoryImage> FatVolume::ReadDirectory(std::uint32_t start, const FatTable& table)
{
    DirectoryImage directory;
    if (start == 0) {
        directory.runBytes = geometry_.RootBytes();
        directory.runOffsets = {geometry_.RootOffset()};
    } else {
        std::optional<std::vector<std::uint32_t>> chain = table.Chain(start, std::nullopt);
        if (!chain)
            return std::nullopt;
        directory.runBytes = geometry_.ClusterBytes();
        for (std::uint32_t cluster : *chain)
            directory.runOffsets.push_back(geometry_.ClusterOffset(cluster));
    }
    directory.bytes.resize(directory.runOffsets.size() * directory.runBytes);
    for (std::size_t run = 0; run < directory.runOffsets.size(); ++run) {
        std::span<std::uint8_t> bytes(directory.bytes.data() + run * directory.runBytes, directory.runBytes);
        if (!device_->Read(directory.runOffsets[run], bytes))
            return std::nullopt;
    }
    return directory;
}

std::optional<FatVolume::Found> FatVolume::Find(const std::string& path, const FatTable& table)
{
    Found found;
    for (const std::string& name : SplitPath(path)) {
        if (found.entry && (!found.entry->IsDirectory() || found.entry->start == 0))
            return std::nullopt;
        std::uint32_t folder = found.entry ? found.entry->start : 0;
        std::optional<DirectoryImage> directory = ReadDirectory(folder, table);
        if (!directory)
            return std::nullopt;
        std::vector<FatEntry> entries = ParseDirectory(*directory);
        auto match = std::find_if(entries.begin(), entries.end(), [&](const FatEntry& e) { return e.Matches(name); });
        if (match == entries.end())
            return std::nullopt;
        found = Found{*match, folder};
    }
    return found;
}

std::optional<std::string> FatVolume::Resolve(const std::vector<std::string>& names, bool allowMissingLast)
{
    DropWhenChanged();
    std::string key = allowMissingLast ? "+" : "=";
    for (const std::string& name : names)
        key += "\\" + name;
    if (auto kept = resolutions_.find(key); kept != resolutions_.end())
        return kept->second;
    std::optional<FatTable> table = FatTable::Load(*device_, geometry_);
    if (!table)
        return std::nullopt;
    std::string path;
    std::optional<std::string> result = path;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::optional<Found> found = Find(JoinPath(path, names[i]), *table);
        if (!found) {
            bool creatable = allowMissingLast && i + 1 == names.size() && IsFolder(path);
            result = creatable ? std::optional(JoinPath(path, names[i])) : std::nullopt;
            break;
        }
        path = JoinPath(path, found->entry->shortName);
        result = path;
    }
    resolutions_[key] = result;
    return result;
}

bool FatVolume::IsFolder(const std::string& path)
{
    std::optional<FatTable> table = FatTable::Load(*device_, geometry_);
    std::optional<Found> found = table ? Find(path, *table) : std::nullopt;
    return found && (!found->entry || found->entry->IsDirectory());
}

std::optional<std::vector<DirectoryEntry>> FatVolume::List(const std::string& folder)
{
    DropWhenChanged();
    std::optional<FatTable> table = FatTable::Load(*device_, geometry_);
    std::optional<Found> found = table ? Find(folder, *table) : std::nullopt;
    if (!found || (found->entry && !found->entry->IsDirectory()))
        return std::nullopt;
    std::optional<DirectoryImage> directory = ReadDirectory(found->entry ? found->entry->start : 0, *table);
    if (!directory)
        return std::nullopt;
    std::vector<DirectoryEntry> listed;
    for (const FatEntry& entry : ParseDirectory(*directory))
        listed.push_back({entry.shortName, entry.IsDirectory()});
    return listed;
}

std::string FatVolume::Label() const
{
    return geometry_.label.empty() ? fallbackLabel_ : geometry_.label;
}

std::string FatVolume::Key(const std::string& file) const
{
    std::string upper = file;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return "\x01volume " + std::to_string(volumeId_) + ":" + upper;
}

std::optional<FileStamp> FatVolume::StampOf(const std::string& file)
{
    DropWhenChanged();
    if (auto kept = stamps_.find(file); kept != stamps_.end())
        return kept->second;
    std::optional<FatTable> table = FatTable::Load(*device_, geometry_);
    std::optional<Found> found = table ? Find(file, *table) : std::nullopt;
    std::optional<FileStamp> stamp;
    if (found && found->entry && !found->entry->IsDirectory()) {
        stamp = seen_;
        stamp->size = found->entry->size;
        stamp->version = std::uint64_t{found->entry->start} << 32 | version_;
    }
    stamps_[file] = stamp;
    return stamp;
}

std::optional<std::string> FatVolume::ReadAll(const std::string& file, std::size_t, std::string& failure)
{
    std::optional<FatTable> table = FatTable::Load(*device_, geometry_);
    std::optional<Found> found = table ? Find(file, *table) : std::nullopt;
    if (!found || !found->entry || found->entry->IsDirectory()) {
        failure = "it cannot be found in the image";
        return std::nullopt;
    }
    const FatEntry& entry = *found->entry;
    std::optional<std::vector<std::uint32_t>> chain = FileChain(entry, *table, geometry_);
    if (!chain) {
        failure = "its cluster chain in the image is broken (run fsck.fat on the image)";
        return std::nullopt;
    }
    std::string content(entry.size, '\0');
    std::uint64_t clusterBytes = geometry_.ClusterBytes();
    for (std::size_t i = 0; i < chain->size(); ++i) {
        std::size_t at = i * clusterBytes;
        std::size_t count = std::min<std::size_t>(clusterBytes, content.size() - at);
        std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(content.data()) + at, count);
        if (!device_->Read(geometry_.ClusterOffset((*chain)[i]), bytes)) {
            failure = "the image cannot be read";
            return std::nullopt;
        }
    }
    return content;
}

bool FatVolume::Replace(const std::string& file, std::string_view content)
{
    bool done = Commit(file, content);
    // Whatever was written, nothing kept from before may stand.
    ++version_;
    DropWhenChanged();
    return done;
}

bool FatVolume::RewriteRecord(std::uint64_t offset, std::span<const std::uint8_t> record, bool clearNext)
{
    std::uint64_t sectorStart = offset / geometry_.bytesPerSector * geometry_.bytesPerSector;
    std::vector<std::uint8_t> sector(geometry_.bytesPerSector);
    if (!device_->Read(sectorStart, sector))
        return false;
    std::size_t at = static_cast<std::size_t>(offset - sectorStart);
    std::copy(record.begin(), record.end(), sector.begin() + static_cast<std::ptrdiff_t>(at));
    if (clearNext && at + 2 * RecordSize <= sector.size())
        sector[at + RecordSize] = 0x00;
    return device_->Write(sectorStart, sector) && device_->Flush();
}

bool FatVolume::CreateEntry(const std::string& name, std::uint32_t parentStart, const FatTable& table,
                            std::span<const std::uint8_t> record)
{
    std::optional<DirectoryImage> directory = ReadDirectory(parentStart, table);
    std::optional<std::size_t> slot = directory ? FreeSlot(*directory, geometry_.bytesPerSector) : std::nullopt;
    if (!slot || name.empty())
        return false;
    bool endMark = directory->bytes[*slot * RecordSize] == 0x00;
    return RewriteRecord(directory->VolumeOffset(*slot * RecordSize), record, endMark);
}

bool FatVolume::Commit(const std::string& path, std::string_view content)
{
    std::optional<FatTable> table = FatTable::Load(*device_, geometry_);
    if (!table)
        return false;
    std::vector<std::string> names = SplitPath(path);
    if (names.empty())
        return false;
    std::string folder;
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        folder = JoinPath(folder, names[i]);
    std::optional<Found> found = Find(path, *table);
    std::optional<Found> parent = Find(folder, *table);
    if (!parent || (parent->entry && !parent->entry->IsDirectory()))
        return false;
    std::uint32_t parentStart = parent->entry ? parent->entry->start : 0;

    // Everything that could refuse the write is decided before the first byte is written.
    std::vector<std::uint8_t> record(RecordSize, 0);
    std::vector<std::uint32_t> oldChain;
    if (found) {
        const FatEntry& entry = *found->entry;
        std::optional<std::vector<std::uint32_t>> chain = FileChain(entry, *table, geometry_);
        if (entry.IsDirectory() || (entry.attributes & fat_attribute::ReadOnly) != 0 || !chain)
            return false;
        oldChain = *chain;
        if (!device_->Read(entry.offset, record))
            return false;
    } else {
        std::optional<std::string> shortName = ShortNameBytes(names.back());
        if (!shortName)
            return false;
        std::copy(shortName->begin(), shortName->end(), record.begin());
    }
    if (content.size() > 0xFFFFFFFFu)
        return false;
    std::optional<std::vector<std::uint32_t>> fresh =
        table->FreeClusters(ClustersFor(content.size(), geometry_.ClusterBytes()));
    if (!fresh)
        return false;
    if (!found) {
        std::optional<DirectoryImage> directory = ReadDirectory(parentStart, *table);
        if (!directory || !FreeSlot(*directory, geometry_.bytesPerSector))
            return false;
    }

    // 1: the new content into free clusters, which no file uses.
    std::uint64_t clusterBytes = geometry_.ClusterBytes();
    std::vector<std::uint8_t> cluster(clusterBytes);
    for (std::size_t i = 0; i < fresh->size(); ++i) {
        std::size_t at = i * clusterBytes;
        std::size_t count = std::min<std::size_t>(clusterBytes, content.size() - at);
        std::fill(std::copy(content.begin() + static_cast<std::ptrdiff_t>(at),
                            content.begin() + static_cast<std::ptrdiff_t>(at + count), cluster.begin()),
                  cluster.end(), 0);
        if (!device_->Write(geometry_.ClusterOffset((*fresh)[i]), cluster))
            return false;
    }
    if (!device_->Flush())
        return false;

    // 2: those clusters chained in every FAT copy; still no entry leads to them.
    std::uint32_t endMark = geometry_.fat12 ? 0xFFF : 0xFFFF;
    for (std::size_t i = 0; i < fresh->size(); ++i)
        table->Set((*fresh)[i], i + 1 < fresh->size() ? (*fresh)[i + 1] : endMark);
    if (!table->WriteChanges(*device_) || !device_->Flush())
        return false;

    // 3: the one sector of the directory entry: from here on the file is the new one.
    std::int64_t now = std::time(nullptr);
    record[11] = static_cast<std::uint8_t>(record[11] | fat_attribute::Archive);
    if (!found) {
        record[11] = fat_attribute::Archive;
        PutLittle16(record.data() + 14, DosTime(now));
        PutLittle16(record.data() + 16, DosDate(now));
        PutLittle16(record.data() + 18, DosDate(now));
    }
    PutLittle16(record.data() + 22, DosTime(now));
    PutLittle16(record.data() + 24, DosDate(now));
    PutLittle16(record.data() + 26, fresh->empty() ? 0 : fresh->front());
    PutLittle32(record.data() + 28, static_cast<std::uint32_t>(content.size()));
    bool written = found ? RewriteRecord(found->entry->offset, record, false)
                         : CreateEntry(names.back(), parentStart, *table, record);
    if (!written)
        return false;

    // 4: the old chain freed; a crash before this only leaves clusters of no file.
    for (std::uint32_t old : oldChain)
        table->Set(old, 0);
    if (!oldChain.empty() && table->WriteChanges(*device_))
        device_->Flush();
    return true;
}

} // namespace velmora
