#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/DecodeError.h"
#include "platform/net/HttpRequest.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class Texture2D;
}

namespace qx::online {

// The game's web service as the client sees it: its addresses, the gzip of shared saves, remote
// pictures and the pieces every request shares.
class GameApi {
public:
    // Settings keys of the two addresses (also set with --set KEY=VALUE on the command line).
    static constexpr const char* kBaseUrlKey = "ServerUrl";
    static constexpr const char* kGiveawayUrlKey = "GiveawayUrl";
    static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8080";
    // A shared save may inflate to at most this (refuses decompression bombs).
    static constexpr std::size_t kMaxSaveBytes = 128u << 20;
    // A compressed save as downloaded.
    static constexpr std::size_t kMaxDownloadBytes = 64u << 20;

    // The service's address, without a trailing "/": the setting, or the default when it is
    // missing or not an http(s) address.
    static std::string baseUrl();
    // The giveaway service: its own setting, else the web service's "/giveaway".
    static std::string giveawayUrl();
    // baseUrl() + path ("/gallery/list").
    static std::string Url(std::string_view path);

    // One gzip member at the default level.
    static std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& data);
    // Inflates a whole gzip stream; throws platform::DecodeError for damaged data or data that
    // would inflate beyond kMaxSaveBytes.
    static std::vector<std::uint8_t> Decompress(const std::vector<std::uint8_t>& data);

    // Loads a PNG or JPEG picture from url and hands it to onLoaded; on failure the client's
    // error goes to the log and onLoaded is not called (the old picture stays).
    static platform::Sequence GetTexture(std::string url, std::function<void(std::shared_ptr<platform::Texture2D>)> onLoaded);

    // Adds the signed-in user's token as the "Authorization" header; nothing when signed out.
    static void Authorize(platform::HttpRequest& request);
    // What a failed request says to the player: the status code, ": ", the reply body; when no
    // reply arrived at all, that the server could not be reached and the client's error.
    static std::string StatusMessage(const platform::HttpRequest& request);
    // A refusal's reply body as a message (the server's own words); when no reply arrived, that
    // the server could not be reached, with the client's error; the client's error for a cut one.
    // Capped so a hostile reply cannot flood the screen.
    static std::string ReplyMessage(const platform::HttpRequest& request);
    // Percent-encodes one path segment (dots too, so "." and ".." stay names).
    static std::string EscapePathSegment(std::string_view text);
};

}  // namespace qx::online
