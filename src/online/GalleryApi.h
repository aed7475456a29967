#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/HttpRequest.h"

namespace qx::online {

enum class ListType { All = 0, Fav = 1, MyOwn = 2 };

// The gallery's requests to the service (under /gallery), built with the signed-in user's token
// where the service asks for one. Callers co_await them and read the replies with the WebRecords.
class GalleryApi {
public:
    static constexpr std::int32_t kPageSize = 10;

    // base + "/gallery"
    static std::string url();
    static std::string ThumbnailUrl(std::int32_t id);

    static platform::HttpRequest List(ListType type, const std::string& q, std::int32_t page, const std::string& sort);
    // /gallery/me/info/{id} with the token when signed in, /gallery/info/{id} without it when not.
    static platform::HttpRequest Details(std::int32_t id);
    // /gallery/download/{id} with the token when signed in, /gallery/visitor/download/{id} when not.
    static platform::HttpRequest Download(std::int32_t id);
    static platform::HttpRequest Favourite(std::int32_t id, bool favourite);
    static platform::HttpRequest Edit(std::int32_t id, const std::string& title, const std::string& description);
    static platform::HttpRequest Delete(std::int32_t id);
    static platform::HttpRequest Report(std::int32_t id, const std::string& reason);
    // The form in its order: "title", "file", "thumbnail", and "description" only when not empty.
    static platform::HttpRequest Upload(const std::string& token, const std::string& title, const std::string& description,
                                        const std::vector<std::uint8_t>& fileData, const std::vector<std::uint8_t>& thumbnailData);
};

}  // namespace qx::online
