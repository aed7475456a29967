#pragma once

#include <cstdint>
#include <string>

namespace qx::server {

// The picture of a user who has not set one: a symmetric 5 × 5 pattern in a colour of its own,
// both drawn from the user's number, as PNG bytes (64 × 64 pixels).
std::string DefaultAvatar(std::int64_t userId);

}  // namespace qx::server
