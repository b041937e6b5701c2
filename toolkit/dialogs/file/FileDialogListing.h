// What the file-open dialog shows of the session's DOS drives: the mapped drives, the
// folders and files of a directory, and DOS wildcard patterns. Names come in lower case,
// as Windows 3.1 shows DOS names, sorted; host entries that could be no DOS name (hidden
// dot files, names with characters DOS refuses) and links that lead out of their drive
// are left out.
#pragma once

#include "platform/kernel/DosPath.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// ASCII letters lowered; other bytes (a host name's UTF-8 among them) kept.
std::string LowerDosName(std::string_view name);

// Whether a name matches a DOS pattern. The name and the extension (after the last dot)
// are matched separately, "*" standing for any run and "?" for any one character, letters
// in either case: "*.*" matches every name, one without an extension too, while "*"
// alone matches only names without one, as on DOS.
bool MatchesDosPattern(std::string_view name, std::string_view pattern);
// Whether a name matches one of the patterns separated by ";" ("*.exe;*.pif").
bool MatchesAnyPattern(std::string_view name, std::string_view patterns);
// Whether the text holds a wildcard, and so is a pattern rather than a name.
bool HasWildcard(std::string_view text);

bool DirectoryExists(const DosPath& path);
bool FileExists(const DosPath& path);

// The files of a directory that match the patterns; none for a missing directory.
std::vector<std::string> ListFiles(const DosPath& directory, std::string_view patterns);
std::vector<std::string> ListSubdirectories(const DosPath& directory);

// The letters of the mapped drives, lower case, A first.
std::vector<char> MappedDrives();
// A drive as the drive list shows it: "c: [label]", the label being the host folder's
// name in lower case, at most 11 characters (a volume label's length); "c:" without one.
std::string DriveText(char drive);

} // namespace velmora
