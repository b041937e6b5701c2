// Reading and writing the backup store's records.
#include "platform/kernel/BackupFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace fs = std::filesystem;
namespace {

using Json = nlohmann::json;

constexpr std::size_t FolderNameDigits = 6;

std::optional<KeptOperation> ReadRecord(const fs::path& folder, int id)
{
    std::string failure;
    std::optional<std::string> text = ReadBytes(folder / "record.json", failure);
    if (!text)
        return std::nullopt;
    Json record = Json::parse(*text, nullptr, false);
    if (!record.is_object() || record.value("id", 0) != id || !record.contains("files") || !record["files"].is_array())
        return std::nullopt;
    KeptOperation operation{id, record.value("time", std::int64_t{0}), record.value("what", std::string()), {}};
    for (const Json& file : record["files"]) {
        if (!file.is_object() || !file.contains("path") || !file["path"].is_string())
            return std::nullopt;
        KeptFile kept{file["path"].get<std::string>(), std::nullopt, std::nullopt};
        if (file.contains("before") && file["before"].is_string()) {
            kept.before = folder / file["before"].get<std::string>();
            // The first files of an operation are flushed with their folder once: a crash
            // before that can leave the record without the kept bytes it names, before
            // anything of the tree was written.
            struct stat status {};
            if (::stat(kept.before->c_str(), &status) != 0 || !S_ISREG(status.st_mode))
                return std::nullopt;
        }
        if (file.contains("after") && file["after"].is_string())
            kept.after = file["after"].get<std::string>();
        operation.files.push_back(std::move(kept));
    }
    return operation;
}

} // namespace

std::string OperationFolderName(int id)
{
    std::string digits = std::to_string(id);
    return std::string(FolderNameDigits - std::min(FolderNameDigits, digits.size()), '0') + digits;
}

std::optional<int> OperationFolderId(std::string_view name)
{
    int id = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (error != std::errc() || end != name.data() + name.size() || id <= 0 || OperationFolderName(id) != name)
        return std::nullopt;
    return id;
}

std::vector<int> OperationIds(const fs::path& treeFolder)
{
    std::vector<int> ids;
    std::error_code error;
    for (fs::directory_iterator it(treeFolder, error), end; !error && it != end; it.increment(error))
        if (std::optional<int> id = OperationFolderId(it->path().filename().string()))
            ids.push_back(*id);
    std::sort(ids.begin(), ids.end(), std::greater<>());
    return ids;
}

std::vector<KeptOperation> ReadOperations(const fs::path& treeFolder)
{
    std::vector<KeptOperation> operations;
    for (int id : OperationIds(treeFolder))
        if (std::optional<KeptOperation> operation = ReadRecord(treeFolder / OperationFolderName(id), id))
            operations.push_back(std::move(*operation));
    return operations;
}

std::string RecordText(const KeptOperation& operation)
{
    Json files = Json::array();
    for (const KeptFile& file : operation.files)
        files.push_back({{"path", file.path},
                         {"before", file.before ? Json(file.before->filename().string()) : Json()},
                         {"after", file.after ? Json(*file.after) : Json()}});
    Json record = {{"id", operation.id}, {"time", operation.time}, {"what", operation.what}, {"files", files}};
    return record.dump(1) + "\n";
}

std::optional<std::string> ReadBytes(const fs::path& file, std::string& failure)
{
    failure.clear();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            failure = std::strerror(errno);
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            failure = std::strerror(errno);
        if (count <= 0)
            break;
        content.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    if (!failure.empty())
        return std::nullopt;
    return content;
}

std::optional<std::string> PresentBytes(const VolumeFile& file, std::string& failure)
{
    if (file.volume == &HostFiles())
        return ReadBytes(file.path, failure);
    if (!file.volume->StampOf(file.path))
        return std::nullopt;
    return file.volume->ReadAll(file.path, 0, failure);
}

} // namespace velmora
