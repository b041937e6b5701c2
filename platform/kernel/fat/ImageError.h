// Why a disk image cannot be used as a drive: a message for the user, who gets it at
// start with exit status 2 and the image untouched.
#pragma once

#include <stdexcept>

namespace velmora {

class ImageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace velmora
