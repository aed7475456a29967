#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/DecodeError.h"

namespace qx::online {

// The JSON records of the game's web service. Requests write every key, in this order; replies
// are read by key: unknown keys are ignored, missing or null ones keep the default, and a value
// of the wrong type throws platform::DecodeError (the reply then counts as failed).

struct LoginRequest {
    std::string username;
    std::string password;
    std::string ToJson() const;
};

// The service's own sign-up (POST /user/register), which answers with a short text.
struct RegisterRequest {
    std::string username;
    std::string email;
    std::string password;
    std::string ToJson() const;
};

struct MeResponse {
    std::int32_t id = 0;
    std::string username;
    std::string email;
    std::string registrationDate;
    static MeResponse FromJson(std::string_view text);
};

// POST /gallery/list: the list of all entries.
struct ListRequest {
    std::string q;     // search text; "author:" and a name for that author's entries
    std::int32_t page = 0;
    std::string sort;  // "" by date, "fav" by favourites, "downloads" by downloads
    std::string ToJson() const;
};

// POST /gallery/fav/list and /gallery/me/list: the favourites and own lists.
struct PageRequest {
    std::int32_t page = 0;
    std::string ToJson() const;
};

struct SaveInfo {
    std::int32_t id = 0;
    std::string title;
    std::int32_t downloads = 0;
    std::optional<std::int32_t> authorId;  // none when the author has no account any more
    std::string authorName;
};

struct ListResponse {
    std::int32_t total = 0;
    std::vector<SaveInfo> data;
    static ListResponse FromJson(std::string_view text);
};

struct SaveDetails {
    std::optional<std::string> description;
    std::string version;
    std::string createdAt;
    std::int32_t fileSize = 0;  // bytes of the stored (compressed) file
    std::int32_t fav = 0;
    bool isFav = false;
    static SaveDetails FromJson(std::string_view text);
};

struct FavRequest {
    std::int32_t id = 0;
    std::string ToJson() const;
};

struct EditRequest {
    std::int32_t id = 0;
    std::string title;
    std::string description;
    std::string ToJson() const;
};

struct ReportRequest {
    std::int32_t id = 0;
    std::string reason;
    std::string ToJson() const;
};

// The giveaway service's reply.
struct GiveawayResponse {
    std::int32_t cash = 0;
    float btc = 0;
    static GiveawayResponse FromJson(std::string_view text);
};

}  // namespace qx::online
