// The backup store's folders and records, and the keeping of a file's former bytes.
#include "platform/kernel/BackupStore.h"

#include "platform/kernel/AtomicFile.h"
#include "platform/kernel/BackupFiles.h"
#include "platform/kernel/DriveTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace velmora {
namespace fs = std::filesystem;
namespace {

constexpr const char* RecordName = "record.json";

// Where a file lies: the tree it belongs to and its path there.
struct TreePlace {
    fs::path root;
    std::string identity;
    std::string relative;
};

// The deepest mapped drive whose folder holds the file; a file on no drive (one that
// "velmora profile set" names) belongs to the tree of its own folder.
std::optional<TreePlace> PlaceOf(const fs::path& file, std::string& failure)
{
    std::error_code error;
    fs::path absolute = fs::absolute(file, error).lexically_normal();
    if (error)
        absolute = file.lexically_normal();
    fs::path root = absolute.parent_path();
    std::size_t deepest = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::optional<fs::path> folder = SessionDrives().Folder(letter);
        if (!folder)
            continue;
        fs::path normal = folder->lexically_normal();
        if (!normal.has_filename())
            normal = normal.parent_path();
        std::size_t depth = static_cast<std::size_t>(std::distance(normal.begin(), normal.end()));
        auto [rootEnd, fileAt] = std::mismatch(normal.begin(), normal.end(), absolute.begin(), absolute.end());
        if (rootEnd == normal.end() && fileAt != absolute.end() && depth > deepest) {
            root = normal;
            deepest = depth;
        }
    }
    std::optional<std::string> identity = TreeIdentity(root);
    if (!identity) {
        failure = "cannot look at the folder " + root.string() + " to keep its backups: " + std::strerror(errno);
        return std::nullopt;
    }
    return TreePlace{root, *identity, absolute.lexically_relative(root).generic_string()};
}

void FlushFolder(const fs::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool IsFolder(const fs::path& path)
{
    struct stat status {};
    return ::stat((path.empty() ? fs::path(".") : path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The part of an operation in one tree: its folder in the store and its record so far.
struct TreeOperation {
    fs::path folder;
    KeptOperation record;
    std::map<std::string, std::size_t> kept; // path -> place in record.files
};

struct OpenOperation {
    std::string what;
    int depth = 0;
    std::int64_t time = 0;
    std::map<std::string, TreeOperation> trees; // by tree identity
};

std::optional<OpenOperation>& Open()
{
    static std::optional<OpenOperation> open;
    return open;
}

std::string SystemMessage(const std::error_code& error)
{
    return error.message();
}

bool WriteRecord(const TreeOperation& tree, std::string& failure)
{
    std::error_code error;
    if (!ReplaceFileContent(tree.folder / RecordName, RecordText(tree.record), error)) {
        failure = SystemMessage(error);
        return false;
    }
    return true;
}

// Makes the operation's folder in the tree's folder, under the next free number.
bool StartTreeOperation(const fs::path& treeFolder, TreeOperation& tree, std::string& failure)
{
    std::error_code error;
    bool made = fs::create_directories(treeFolder, error);
    if (error) {
        failure = SystemMessage(error);
        return false;
    }
    if (made)
        FlushFolder(treeFolder.parent_path());
    std::vector<int> ids = OperationIds(treeFolder);
    for (int id = ids.empty() ? 1 : ids.front() + 1;; ++id) {
        fs::path folder = treeFolder / OperationFolderName(id);
        if (::mkdir(folder.c_str(), 0700) == 0) {
            // The operation's folder is on disk before any file it keeps: else a crash
            // could lose the kept bytes of a file whose new content survives.
            FlushFolder(treeFolder);
            tree.folder = folder;
            tree.record.id = id;
            return true;
        }
        if (errno != EEXIST) {
            failure = std::strerror(errno);
            return false;
        }
    }
}

// Drops the oldest operations beyond those a tree keeps, by their folders' numbers alone,
// so that no record needs reading; a folder a crash left without a record counts too, and
// goes in its turn.
void DropOldOperations(const fs::path& treeFolder)
{
    std::vector<int> ids = OperationIds(treeFolder);
    std::error_code error;
    for (std::size_t old = KeptOperationsPerTree; old < ids.size(); ++old)
        fs::remove_all(treeFolder / OperationFolderName(ids[old]), error);
}

std::optional<std::string> Keep(const TreePlace& place, std::optional<std::string_view> content, const VolumeFile& file)
{
    std::optional<fs::path> store = BackupFolder();
    std::string failure;
    auto unkept = [&](const std::string& why) {
        return "cannot keep the former bytes of " + file.path + " in " +
               (store ? store->string() : std::string("the backup store")) + ": " + why;
    };
    if (!store)
        return unkept("neither XDG_STATE_HOME nor HOME is set");
    OpenOperation& open = *Open();
    TreeOperation& tree = open.trees[place.identity];
    bool first = tree.folder.empty();
    if (first) {
        if (!StartTreeOperation(*store / place.identity, tree, failure)) {
            open.trees.erase(place.identity);
            return unkept(failure);
        }
        tree.record.time = open.time;
        tree.record.what = open.what;
    }
    std::optional<std::string> after = content ? std::optional(ContentFingerprint(*content)) : std::nullopt;
    if (auto found = tree.kept.find(place.relative); found != tree.kept.end()) {
        tree.record.files[found->second].after = after;
    } else {
        std::optional<std::string> bytes = PresentBytes(file, failure);
        if (!failure.empty())
            return unkept(failure);
        KeptFile kept{place.relative, std::nullopt, after};
        if (bytes) {
            fs::path blob = tree.folder / ("file" + std::to_string(tree.record.files.size() + 1));
            std::error_code error;
            if (!ReplaceFileContent(blob, *bytes, error))
                return unkept(SystemMessage(error));
            kept.before = blob;
        }
        tree.kept[place.relative] = tree.record.files.size();
        tree.record.files.push_back(std::move(kept));
    }
    if (!WriteRecord(tree, failure))
        return unkept(failure);
    if (first)
        DropOldOperations(*store / place.identity);
    return std::nullopt;
}

std::optional<std::string> KeepAt(const std::optional<TreePlace>& place, const VolumeFile& file,
                                  std::optional<std::string_view> content, const std::string& failure)
{
    if (!place)
        return failure;
    if (Open())
        return Keep(*place, content, file);
    BackupOperation alone("a write to " + place->relative);
    return Keep(*place, content, file);
}

// A file in a folder that is not there, or that is no regular file, has no bytes to
// keep, and the write that follows is refused.
bool HasNothingToKeep(const fs::path& file)
{
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? !S_ISREG(status.st_mode) : !IsFolder(file.parent_path());
}

} // namespace

std::optional<std::string> KeepBeforeReplaceIn(const fs::path& root, const fs::path& file,
                                               std::optional<std::string_view> content)
{
    if (HasNothingToKeep(file))
        return std::nullopt;
    std::optional<std::string> identity = TreeIdentity(root);
    if (!identity)
        return "cannot look at the folder " + root.string() + " to keep its backups: " + std::strerror(errno);
    return KeepAt(TreePlace{root, *identity, file.lexically_relative(root).generic_string()},
                  VolumeFile{&HostFiles(), file.string()}, content, {});
}

std::optional<std::string> TreeIdentity(const fs::path& driveFolder)
{
    struct statx status {};
    if (::statx(AT_FDCWD, driveFolder.c_str(), 0, STATX_INO | STATX_BTIME, &status) != 0)
        return std::nullopt;
    std::string identity = "folder-" + std::to_string(status.stx_dev_major) + "." +
                           std::to_string(status.stx_dev_minor) + "-" + std::to_string(status.stx_ino);
    if (status.stx_mask & STATX_BTIME)
        identity += "-" + std::to_string(status.stx_btime.tv_sec) + "." + std::to_string(status.stx_btime.tv_nsec);
    return identity;
}

std::optional<fs::path> BackupFolder()
{
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    if (stateHome != nullptr && fs::path(stateHome).is_absolute())
        return fs::path(stateHome) / "velmora" / "backups";
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        return std::nullopt;
    return fs::path(home) / ".local" / "state" / "velmora" / "backups";
}

BackupOperation::BackupOperation(std::string what)
{
    std::optional<OpenOperation>& open = Open();
    if (!open)
        open = OpenOperation{std::move(what), 0, static_cast<std::int64_t>(std::time(nullptr)), {}};
    ++open->depth;
}

BackupOperation::~BackupOperation()
{
    std::optional<OpenOperation>& open = Open();
    if (--open->depth == 0)
        open.reset();
}

std::optional<std::string> KeepBeforeReplace(const fs::path& file, std::optional<std::string_view> content)
{
    if (HasNothingToKeep(file))
        return std::nullopt;
    std::string failure;
    std::optional<TreePlace> place = PlaceOf(file, failure);
    return KeepAt(place, VolumeFile{&HostFiles(), file.string()}, content, failure);
}

std::optional<std::string> KeepBeforeReplace(const VolumeFile& file, std::optional<std::string_view> content)
{
    std::optional<std::string> identity = file.volume->TreeIdentity();
    if (!identity)
        return KeepBeforeReplace(fs::path(file.path), content);
    return KeepAt(TreePlace{{}, *identity, file.path}, file, content, {});
}

std::string BackupTree::Description() const
{
    return volume ? volume->Label() : folder.string();
}

std::optional<std::string> BackupTree::Identity() const
{
    return volume ? volume->TreeIdentity() : TreeIdentity(folder);
}

std::string ContentFingerprint(std::string_view content)
{
    // FNV-1a over the bytes, with the size: enough to tell a changed file, not a guard
    // against anyone forging one.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char byte : content) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%zu-%016llx", content.size(), static_cast<unsigned long long>(hash));
    return text;
}

std::vector<KeptOperation> KeptOperations(std::string_view treeIdentity)
{
    std::optional<fs::path> store = BackupFolder();
    if (!store)
        throw std::runtime_error("cannot find the backup store: neither XDG_STATE_HOME nor HOME is set");
    return ReadOperations(*store / treeIdentity);
}

} // namespace velmora
