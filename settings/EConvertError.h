// The failure to read a text as a number, carrying the text the user is shown.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

class EConvertError : public std::runtime_error {
public:
    // text: the part that is no number, quoted in the message as it was.
    explicit EConvertError(std::string_view text)
        : std::runtime_error("'" + std::string(text) + "' is not a valid integer value")
    {}
};

} // namespace velmora
