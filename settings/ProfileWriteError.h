// The failure of a profile write, carrying the text the user is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

class ProfileWriteError : public std::runtime_error {
public:
    // path: the file's full DOS path, as the message names it.
    explicit ProfileWriteError(const std::string& path) : std::runtime_error("Unable to write to " + path) {}
};

} // namespace velmora
