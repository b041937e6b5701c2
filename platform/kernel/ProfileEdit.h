// Edits of a profile file as new file content made from the old by splicing: the one line
// that changes (or one inserted line, or one appended section) and every other byte as it
// was. Each returns nullopt when the edit changes nothing, so that nothing is written.
#pragma once

#include "platform/kernel/ProfileDocument.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Sets a key: replaces the value of its first line in the first section of that name, or
// adds "key=value" after the section's last key line, or appends the section at the end
// of the file after a blank line. Names are written trimmed, in the caller's spelling.
std::optional<std::string> SetProfileValue(const ProfileDocument& document, std::string_view section,
                                           std::string_view key, std::string_view value);

// Removes the first line of a key in the first section of that name.
std::optional<std::string> RemoveProfileKey(const ProfileDocument& document, std::string_view section,
                                            std::string_view key);

// Removes the first section of that name: its header, every line up to its last key line,
// and the empty lines right after that, which separated it from what follows.
std::optional<std::string> RemoveProfileSection(const ProfileDocument& document, std::string_view section);

} // namespace velmora
