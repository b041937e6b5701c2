// Reading, caching and editing profile files on host paths.
#include "platform/kernel/ProfileStore.h"

#include "platform/kernel/AtomicFile.h"
#include "platform/kernel/ProfileEdit.h"

#include <algorithm>
#include <fstream>
#include <sys/stat.h>
#include <ctime>
#include <system_error>

namespace velmora {
namespace fs = std::filesystem;
namespace {

// Enough for every profile file a session touches; beyond it the store starts afresh.
constexpr std::size_t MaximumKeptFiles = 32;

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsWritableName(std::string_view section, std::string_view key)
{
    std::string_view trimmedKey = ProfileDocument::Trim(key);
    return !HasLineBreak(section) && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
           !trimmedKey.starts_with('[') && !trimmedKey.starts_with(';');
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::size_t sizeHint)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string content;
    // The size is a hint only: the file may grow or shrink while it is read.
    std::size_t capacity = sizeHint + 1;
    for (;;) {
        std::size_t have = content.size();
        content.resize(have + capacity);
        in.read(content.data() + have, static_cast<std::streamsize>(capacity));
        content.resize(have + static_cast<std::size_t>(in.gcount()));
        if (in.bad())
            return std::nullopt;
        if (in.eof())
            return content;
        capacity = std::max<std::size_t>(capacity, 64 * 1024);
    }
}

} // namespace

std::optional<ProfileStore::Stamp> ProfileStore::StampOf(const fs::path& file)
{
    struct stat status{};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    auto nanoseconds = [](const timespec& time) { return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; };
    return Stamp{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                 static_cast<std::uint64_t>(status.st_size), nanoseconds(status.st_mtim),
                 nanoseconds(status.st_ctim)};
}

std::string ProfileStore::Key(const fs::path& file)
{
    std::error_code error;
    fs::path absolute = fs::absolute(file, error);
    return (error ? file : absolute).lexically_normal().string();
}

std::shared_ptr<const ProfileDocument> ProfileStore::Load(const fs::path& file)
{
    static const auto absent = std::make_shared<const ProfileDocument>();
    std::string key = Key(file);
    std::optional<Stamp> stamp = StampOf(file);
    if (!stamp) {
        entries_.erase(key);
        return absent;
    }
    if (auto kept = entries_.find(key); kept != entries_.end() && kept->second.stamp == *stamp && kept->second.settled)
        return kept->second.document;

    std::optional<std::string> content = ReadWholeFile(file, stamp->size);
    // A file that changed while it was read is taken as read, but not kept: the next
    // read looks again.
    std::optional<Stamp> after = StampOf(file);
    if (!content) {
        entries_.erase(key);
        return nullptr;
    }
    ++parseCount_;
    auto document = std::make_shared<const ProfileDocument>(std::move(*content));
    if (after == stamp)
        Keep(key, *stamp, document);
    else
        entries_.erase(key);
    return document;
}

bool ProfileStore::Store(const fs::path& file, std::optional<std::string> content)
{
    if (!content)
        return true;
    if (!ReplaceFileContent(file, *content))
        return false;
    std::string key = Key(file);
    std::optional<Stamp> stamp = StampOf(file);
    if (!stamp) {
        entries_.erase(key);
        return true;
    }
    // The file was changed just now, so its stamp cannot be trusted yet (unless the store
    // trusts stamps at once) and the next read goes to the disk: parsing now would be waste.
    if (IsSettled(*stamp))
        Keep(key, *stamp, std::make_shared<const ProfileDocument>(std::move(*content)));
    else
        entries_.erase(key);
    return true;
}

bool ProfileStore::IsSettled(const Stamp& stamp) const
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::int64_t nowNanoseconds = std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
    return nowNanoseconds - std::max(stamp.modified, stamp.changed) > settleTime_.count();
}

void ProfileStore::Keep(const std::string& key, const Stamp& stamp, std::shared_ptr<const ProfileDocument> document)
{
    if (entries_.size() >= MaximumKeptFiles && !entries_.contains(key))
        entries_.clear();
    entries_[key] = Entry{stamp, IsSettled(stamp), std::move(document)};
}

std::optional<std::string> ProfileStore::Read(const fs::path& file, std::string_view section, std::string_view key)
{
    std::shared_ptr<const ProfileDocument> document = Load(file);
    const ProfileDocument::Section* found = document ? document->FindSection(section) : nullptr;
    const ProfileDocument::Key* entry = found ? document->FindKey(*found, key) : nullptr;
    if (!entry)
        return std::nullopt;
    return std::string(document->Value(*entry));
}

std::optional<std::vector<std::string>> ProfileStore::KeyNames(const fs::path& file, std::string_view section)
{
    std::shared_ptr<const ProfileDocument> document = Load(file);
    const ProfileDocument::Section* found = document ? document->FindSection(section) : nullptr;
    if (!found)
        return std::nullopt;
    std::vector<std::string> names;
    for (const ProfileDocument::Key& key : document->Keys(*found))
        names.emplace_back(document->Name(key));
    return names;
}

std::vector<std::string> ProfileStore::SectionNames(const fs::path& file)
{
    std::shared_ptr<const ProfileDocument> document = Load(file);
    std::vector<std::string> names;
    if (!document)
        return names;
    for (const ProfileDocument::Section& section : document->Sections())
        names.emplace_back(document->Name(section));
    return names;
}

bool ProfileStore::Write(const fs::path& file, std::string_view section, std::string_view key, std::string_view value)
{
    if (!IsWritableName(section, key) || HasLineBreak(value))
        return false;
    std::shared_ptr<const ProfileDocument> document = Load(file);
    return document && Store(file, SetProfileValue(*document, section, key, value));
}

bool ProfileStore::RemoveKey(const fs::path& file, std::string_view section, std::string_view key)
{
    std::shared_ptr<const ProfileDocument> document = Load(file);
    return document && Store(file, RemoveProfileKey(*document, section, key));
}

bool ProfileStore::RemoveSection(const fs::path& file, std::string_view section)
{
    std::shared_ptr<const ProfileDocument> document = Load(file);
    return document && Store(file, RemoveProfileSection(*document, section));
}

void ProfileStore::Forget()
{
    entries_.clear();
}

ProfileStore& ProfileStore::Session()
{
    static ProfileStore store;
    return store;
}

} // namespace velmora
