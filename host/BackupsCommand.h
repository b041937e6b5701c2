// velmora backups list|restore: the operations kept for the Windows directory's drive, and
// undoing them.
#pragma once

#include "platform/kernel/BackupStore.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace velmora {

// Takes the words after "backups" and the tree of the drive that holds the Windows
// directory (its folder, or its disk image's volume); returns the exit status: 0 when done, 1 when the store or a file could not
// be read or written or the id is not kept (and then nothing is written), 2 for a
// command line that is refused.
int RunBackupsCommand(const std::vector<std::string>& arguments, const BackupTree& tree, std::ostream& out,
                      std::ostream& err);

} // namespace velmora
