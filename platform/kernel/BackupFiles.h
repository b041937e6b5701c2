// The backup store's files: operation folders named by their number, each with its
// record (record.json) and the kept bytes of the files it changed (file1, file2, ...).
#pragma once

#include "platform/kernel/BackupRecord.h"
#include "platform/kernel/Volume.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// "000042" for operation 42, so that the folders sort by number.
std::string OperationFolderName(int id);
// The number of an operation folder's name; nullopt for any other name.
std::optional<int> OperationFolderId(std::string_view name);

// The numbers of a tree folder's operation folders, those without a record included,
// highest first.
std::vector<int> OperationIds(const std::filesystem::path& treeFolder);

// The operations of a tree folder that have a readable record, newest first; kept files
// are named by their full path.
std::vector<KeptOperation> ReadOperations(const std::filesystem::path& treeFolder);

// The record as JSON; kept files are named by their name in the operation's folder.
std::string RecordText(const KeptOperation& operation);

// The whole file; nullopt when it does not exist, and also (with failure set) when it
// cannot be read.
std::optional<std::string> ReadBytes(const std::filesystem::path& file, std::string& failure);
// The same for a file as a drive resolves it, on a folder or on a volume of its own.
std::optional<std::string> PresentBytes(const VolumeFile& file, std::string& failure);

} // namespace velmora
