#pragma once

#include <cstdint>
#include <string>

namespace qx::online {

// The signed-in player, one per sign-in; replaced whole, never changed in place.
struct User {
    std::string token;             // sent verbatim as the "Authorization" header; never logged
    std::int32_t userId = 0;       // also names the avatar picture
    std::string username;
    std::string email;
    std::string registrationDate;  // as the server sent it
};

}  // namespace qx::online
