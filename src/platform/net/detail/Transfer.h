#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpRequest.h"

namespace qx::platform {
class HttpClient;
}

namespace qx::platform::detail {

// What one request asks for and what came back. Lives on the heap at a fixed address, owned by
// its HttpRequest; the client keeps a pointer to it while the transfer runs.
struct Transfer {
    // Asked for.
    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // curl reads it in place: it must live as long as the transfer
    bool hasBody = false;
    HttpForm form;
    bool hasForm = false;
    std::size_t maxResponseBytes = HttpRequest::kDefaultMaxResponseBytes;
    double timeoutSeconds = 0;

    // Running.
    HttpClient* client = nullptr;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool sent = false;
    bool tooLarge = false;

    // Came back.
    HttpResult result = HttpResult::InProgress;
    long responseCode = 0;
    std::string statusLine;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    std::string response;
    std::string error;
    std::uint64_t downloadTotal = 0;
    std::uint64_t downloadNow = 0;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { ReleaseHandles(); }

    void ReleaseHandles() {
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headerList) curl_slist_free_all(headerList);
        easy = nullptr;
        mime = nullptr;
        headerList = nullptr;
    }
};

}  // namespace qx::platform::detail
