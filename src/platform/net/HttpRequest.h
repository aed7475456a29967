#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Sequence.h"

namespace qx::platform {

class Texture2D;
namespace detail {
struct Transfer;
}

enum class HttpResult {
    InProgress,
    Success,          // a reply arrived with a status below 400
    ConnectionError,  // no reply: refused, unreachable, reset, cancelled
    ProtocolError,    // a reply with a status of 400 or above
    DataError,        // the reply broke a limit of the request (too large)
};

// A multipart form ("multipart/form-data"): text fields and binary parts, sent in the order added.
struct HttpForm {
    struct Part {
        std::string name;
        std::string data;
        std::string fileName;     // empty for a plain field
        std::string contentType;  // empty for a plain field
    };
    std::vector<Part> parts;

    void AddField(std::string name, std::string value);
    void AddFile(std::string name, std::string_view data, std::string fileName, std::string contentType);
};

// One HTTP request on the engine's HttpClient. Build it, add headers, then Send() it, or simply
// co_await it from a sequence (which sends it if needed and resumes once it has finished). The
// request owns its transfer: destroying it cancels a transfer still running, so a request kept
// in a sequence ends with the sequence and with the component that owns it.
//
// There is no time-out and no retry unless asked for; replies are capped at maxResponseBytes.
class HttpRequest {
public:
    static constexpr std::size_t kDefaultMaxResponseBytes = 64u << 20;
    static constexpr std::size_t kDefaultMaxImageBytes = 16u << 20;

    static HttpRequest Get(std::string url);
    // A GET for a PNG or JPEG picture, capped at kDefaultMaxImageBytes.
    static HttpRequest GetTexture(std::string url);
    // A POST of JSON text, sent as "application/json" in UTF-8.
    static HttpRequest PostJson(std::string url, std::string json);
    static HttpRequest PostForm(std::string url, HttpForm form);
    static HttpRequest Delete(std::string url);

    HttpRequest(HttpRequest&& other) noexcept;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    // Before Send. A header set twice keeps the last value.
    void SetRequestHeader(const std::string& name, const std::string& value);
    void SetMaxResponseBytes(std::size_t bytes);
    // Seconds for the whole transfer; 0 (the default) waits for ever.
    void SetTimeout(double seconds);

    // Starts the transfer on the current engine's HttpClient; later calls do nothing.
    HttpRequest& Send();
    // Cancels a running transfer: it ends as a ConnectionError.
    void Abort();

    // Resumes the awaiting sequence once the request has finished.
    struct Completion final : PollAwaiter {
        explicit Completion(HttpRequest& r) : request(&r) {}
        HttpRequest* request;
        bool Ready() override;
    };
    Completion operator co_await() &;

    bool sent() const;
    bool isDone() const;
    HttpResult result() const;
    // Done, a reply arrived and its status is below 400.
    bool succeeded() const { return result() == HttpResult::Success; }
    const std::string& url() const;
    const std::string& method() const;
    // The reply's status code; 0 when no reply arrived.
    long responseCode() const;
    // The reply body as it came (text or raw bytes); may be partial for a failed transfer.
    const std::string& text() const;
    std::vector<std::uint8_t> bytes() const;
    // A reply header by name (any case), or "".
    std::string GetResponseHeader(std::string_view name) const;
    // Why the request failed, in words; empty on success.
    const std::string& error() const;
    // 0 to 1; 0 while the size is unknown, 1 once done.
    float downloadProgress() const;
    std::uint64_t downloadedBytes() const;

    // The reply decoded as a PNG or JPEG picture, or null with the reason in error.
    std::shared_ptr<Texture2D> Texture(std::string* error = nullptr) const;

private:
    HttpRequest(std::string method, std::string url);
    std::unique_ptr<detail::Transfer> transfer_;
};

}  // namespace qx::platform
