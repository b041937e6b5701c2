// Which file of the tree may include which: the layers from the bottom up, each using
// only those below it, the rooms inside a layer (the toolkit's core, controls and dialogs)
// likewise, and the platform's public face for the layers of the applet. A
// test or a benchmark of a layer lives by its layer's rules, may use the test folders of
// its layer and those below, and may reach further into the platform to start a session.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::layers {

// The layer folders, bottom up, as the tree lays them out ("platform/user", "toolkit").
const std::vector<std::string_view>& LayerFolders();

// Why `includer` may not include `included`, or nullopt when it may. Both are paths from
// the root of the tree with forward slashes, the included one as the compiler finds it.
std::optional<std::string> IncludeViolation(std::string_view includer, std::string_view included);

} // namespace velmora::layers
