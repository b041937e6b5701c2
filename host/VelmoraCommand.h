// The velmora command: without a subcommand it prepares the drives, the display and the
// script, then runs the session, again after each restart; with one, it runs that on the
// same drives and Windows directory.
#pragma once

#include "host/HostOptions.h"

#include <iosfwd>

namespace velmora {

// The process's exit status: 0 after a session that met no problem; 1 when a library
// was skipped, an applet to open was not found, a screenshot or dump failed, or the
// session could not start; 2 for a script that does not parse.
int RunVelmora(const HostOptions& options, std::ostream& err);

// Runs options.command (settings, backups or profile); returns its exit status.
int RunSubcommand(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace velmora
