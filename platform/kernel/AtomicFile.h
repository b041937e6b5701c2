// Replacing a file's whole content so that a crash, a full disk or a refused write leaves
// either the old content or the new, never a mixture: the new bytes go to a new file in
// the same folder, are flushed, and the new file is renamed over the old one.
#pragma once

#include <filesystem>
#include <string_view>

namespace velmora {

// Writes content as the file's new content and returns whether it did. The file keeps its
// mode (and, when run as root, its owner); a new file gets the usual mode for new files.
// A link is followed to the file it names. Refused, with the old file untouched and no
// new file left behind: a folder; a missing folder; a file without any write permission
// bit (read-only), whoever the caller is; a file or folder the caller may not write; any
// failure to write, flush or rename.
bool ReplaceFileContent(const std::filesystem::path& file, std::string_view content);

} // namespace velmora
