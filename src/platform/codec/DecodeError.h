#pragma once

#include <stdexcept>
#include <string>

namespace qx::platform {

// Outside data that does not decode: a damaged file, a hostile reply. Always caught by the caller,
// which reports it and goes on.
class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace qx::platform
