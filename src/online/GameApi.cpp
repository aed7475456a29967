/*
 * Builds the service's addresses and holds the helpers its requests share. The addresses are read
 * from SettingsStore on every call, so a changed setting applies from the next request, and the
 * giveaway address builds on the base one when its own setting is unusable. The two message
 * helpers choose between the server's words and the client's error by the kind of result.
 */
#include "online/GameApi.h"

#include "online/AccountManager.h"
#include "platform/codec/Gzip.h"
#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/SettingsStore.h"

namespace qx::online {

using platform::HttpRequest;
using platform::Log;
using platform::SettingsStore;

namespace {
constexpr std::size_t kMaxMessageLength = 1000;

bool IsHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}
}  // namespace

std::string GameApi::baseUrl() {
    std::string url = WithoutTrailingSlash(SettingsStore::GetString(kBaseUrlKey, kDefaultBaseUrl));
    if (!IsHttpUrl(url)) {
        Log::Warning("the setting " + std::string(kBaseUrlKey) + " is not an http(s) address; using " + kDefaultBaseUrl);
        return kDefaultBaseUrl;
    }
    return url;
}

std::string GameApi::giveawayUrl() {
    std::string url = WithoutTrailingSlash(SettingsStore::GetString(kGiveawayUrlKey, ""));
    if (IsHttpUrl(url)) return url;
    // An empty setting is the ordinary case and falls through silently; only a filled-in but
    // unusable one is logged.
    if (!url.empty()) Log::Warning("the setting " + std::string(kGiveawayUrlKey) + " is not an http(s) address");
    return baseUrl() + "/giveaway";
}

std::string GameApi::Url(std::string_view path) { return baseUrl() + std::string(path); }

std::vector<std::uint8_t> GameApi::Compress(const std::vector<std::uint8_t>& data) {
    return platform::Gzip::Compress(data.data(), data.size());
}

std::vector<std::uint8_t> GameApi::Decompress(const std::vector<std::uint8_t>& data) {
    return platform::Gzip::Decompress(data, kMaxSaveBytes);
}

// url is taken by value because the coroutine still needs it for the log after the wait.
platform::Sequence GameApi::GetTexture(std::string url, std::function<void(std::shared_ptr<platform::Texture2D>)> onLoaded) {
    HttpRequest request = HttpRequest::GetTexture(url);
    co_await request;
    std::string error;
    auto texture = request.Texture(&error);
    if (!texture) {
        Log::Error("could not load the picture " + url + ": " + error);
        co_return;
    }
    if (onLoaded) onLoaded(std::move(texture));
}

void GameApi::Authorize(HttpRequest& request) {
    if (const auto& user = AccountManager::User()) request.SetRequestHeader("Authorization", user->token);
}

std::string GameApi::StatusMessage(const HttpRequest& request) {
    // No status at all: a code of 0 would tell the player nothing.
    if (request.result() == platform::HttpResult::ConnectionError) return ReplyMessage(request);
    // Without a whole reply there is no body to show: the client's error says what happened.
    const bool whole = request.result() == platform::HttpResult::ProtocolError || request.result() == platform::HttpResult::Success;
    // A 404 whose body is "no such entry" gives "404: no such entry"; a cut reply gives its code
    // followed by the client's error.
    std::string body = whole ? request.text().substr(0, kMaxMessageLength) : request.error();
    return std::to_string(request.responseCode()) + ": " + body;
}

std::string GameApi::ReplyMessage(const HttpRequest& request) {
    // Only a whole reply has words of the server's; a cut or missing one has the client's.
    if (request.result() == platform::HttpResult::ConnectionError) return "The server could not be reached (" + request.error() + ").";
    // A refusal with an empty body would show as a blank message, so the client's error stands in.
    if (request.result() != platform::HttpResult::ProtocolError || request.text().empty()) return request.error();
    return request.text().substr(0, kMaxMessageLength);
}

// Works byte by byte: "a.b/c" becomes "a%2Eb%2Fc", and a two-byte UTF-8 letter becomes two
// escapes. The loop variable must stay unsigned, or bytes above 127 could give a negative index
// into hex.
std::string GameApi::EscapePathSegment(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                                c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace qx::online
