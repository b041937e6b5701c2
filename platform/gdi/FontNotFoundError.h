// The failure raised when a font face that the system needs is not installed.
#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

class FontNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace velmora
