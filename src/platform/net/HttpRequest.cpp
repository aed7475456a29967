/*
 * Builds an HTTP request, hands it to the engine's HttpClient and reads back what arrived. The
 * factories fill a heap-allocated Transfer, Send() passes it to the client by reference, and the
 * getters read that same record. Moving a request moves just the pointer, so the record keeps its
 * address while a transfer runs. A moved-from request has no record: the getters give it fixed
 * values, while the setters assert.
 */
#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Assert.h"
#include "platform/net/HttpClient.h"
#include "platform/net/detail/Transfer.h"
#include "platform/render/Texture2D.h"

namespace qx::platform {

namespace {
// The string getters return references, so a request without a transfer needs a string that
// outlives the call.
const std::string kNothing;

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Without the cast, a byte above 127 could reach std::tolower as a negative value,
               // which is undefined.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

void HttpForm::AddField(std::string name, std::string value) {
    parts.push_back({std::move(name), std::move(value), {}, {}});
}

// Copies the data, so the caller's buffer need not outlive the call.
void HttpForm::AddFile(std::string name, std::string_view data, std::string fileName, std::string contentType) {
    parts.push_back({std::move(name), std::string(data), std::move(fileName), std::move(contentType)});
}

HttpRequest::HttpRequest(std::string method, std::string url) : transfer_(std::make_unique<detail::Transfer>()) {
    transfer_->method = std::move(method);
    transfer_->url = std::move(url);
}

HttpRequest HttpRequest::Get(std::string url) { return HttpRequest("GET", std::move(url)); }

HttpRequest HttpRequest::GetTexture(std::string url) {
    HttpRequest r("GET", std::move(url));
    r.transfer_->maxResponseBytes = kDefaultMaxImageBytes;
    r.SetRequestHeader("Accept", "image/png, image/jpeg");
    return r;
}

HttpRequest HttpRequest::PostJson(std::string url, std::string json) {
    HttpRequest r("POST", std::move(url));
    r.transfer_->body = std::move(json);
    // Set even when json is empty, so an empty body can be told from no body.
    r.transfer_->hasBody = true;
    r.SetRequestHeader("Content-Type", "application/json");
    return r;
}

HttpRequest HttpRequest::PostForm(std::string url, HttpForm form) {
    HttpRequest r("POST", std::move(url));
    r.transfer_->form = std::move(form);
    r.transfer_->hasForm = true;
    return r;
}

HttpRequest HttpRequest::Delete(std::string url) { return HttpRequest("DELETE", std::move(url)); }

HttpRequest::HttpRequest(HttpRequest&& other) noexcept = default;

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        // The old transfer may still be running, and the client holds a pointer to it, so it is
        // cancelled before the next line frees it.
        Abort();
        transfer_ = std::move(other.transfer_);
    }
    return *this;
}

// Cancels before transfer_ is destroyed, for the same reason as in the move assignment.
HttpRequest::~HttpRequest() { Abort(); }

void HttpRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    QX_ASSERT(transfer_ && !transfer_->sent, "set headers before Send(), on a request that was not moved from");
    auto& headers = transfer_->headers;
    for (auto& [n, v] : headers) {
        // A match replaces the value but keeps the first spelling: "Accept" followed by "accept"
        // leaves one entry, named "Accept", with the second value.
        if (SameName(n, name)) {
            v = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

void HttpRequest::SetMaxResponseBytes(std::size_t bytes) {
    QX_ASSERT(transfer_ && !transfer_->sent, "set limits before Send(), on a request that was not moved from");
    transfer_->maxResponseBytes = bytes;
}
void HttpRequest::SetTimeout(double seconds) {
    QX_ASSERT(transfer_ && !transfer_->sent, "set limits before Send(), on a request that was not moved from");
    transfer_->timeoutSeconds = seconds;
}

HttpRequest& HttpRequest::Send() {
    if (!transfer_ || transfer_->sent) return *this;
    // Set before the engine is looked up, so a request that fails here counts as sent too and is
    // not tried again.
    transfer_->sent = true;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        // Any result but InProgress makes isDone() true, so a sequence awaiting this request does
        // not wait for ever.
        transfer_->result = HttpResult::ConnectionError;
        transfer_->error = "no engine is running to carry the request";
        return *this;
    }
    engine->GetOrAddModule<HttpClient>().Start(*transfer_);
    return *this;
}

void HttpRequest::Abort() {
    if (transfer_ && transfer_->client) transfer_->client->Cancel(*transfer_, "the request was cancelled");
}

bool HttpRequest::Completion::Ready() { return request->isDone(); }

// Completion keeps a pointer to this object, so the request has to outlive the wait. Send() does
// nothing if the request was already sent.
HttpRequest::Completion HttpRequest::operator co_await() & {
    Send();
    return Completion(*this);
}

bool HttpRequest::sent() const { return transfer_ && transfer_->sent; }
// An unsent request still reads InProgress and so is not done; a moved-from one is done, which
// ends any wait on it.
bool HttpRequest::isDone() const { return !transfer_ || transfer_->result != HttpResult::InProgress; }
HttpResult HttpRequest::result() const { return transfer_ ? transfer_->result : HttpResult::ConnectionError; }
// A moved-from request reads as one that never got anything.
const std::string& HttpRequest::url() const { return transfer_ ? transfer_->url : kNothing; }
const std::string& HttpRequest::method() const { return transfer_ ? transfer_->method : kNothing; }
long HttpRequest::responseCode() const { return transfer_ ? transfer_->responseCode : 0; }
const std::string& HttpRequest::text() const { return transfer_ ? transfer_->response : kNothing; }
const std::string& HttpRequest::error() const { return transfer_ ? transfer_->error : kNothing; }

std::vector<std::uint8_t> HttpRequest::bytes() const {
    const std::string& r = text();
    return std::vector<std::uint8_t>(r.begin(), r.end());
}

// Gives the first match; a missing header and one with an empty value look the same.
std::string HttpRequest::GetResponseHeader(std::string_view name) const {
    if (!transfer_) return {};
    for (const auto& [n, v] : transfer_->responseHeaders) {
        if (SameName(n, name)) return v;
    }
    return {};
}

float HttpRequest::downloadProgress() const {
    if (isDone()) return 1.0f;  // also for a moved-from request
    const auto& t = *transfer_;
    if (t.downloadTotal == 0) return 0.0f;
    // 512 of 2048 bytes gives 0.25; the cap holds if more arrives than was announced.
    return std::min(1.0f, static_cast<float>(static_cast<double>(t.downloadNow) / static_cast<double>(t.downloadTotal)));
}

std::uint64_t HttpRequest::downloadedBytes() const { return text().size(); }

// Decodes the body again on each call and returns a new texture.
std::shared_ptr<Texture2D> HttpRequest::Texture(std::string* error) const {
    if (!succeeded()) {
        if (error) *error = isDone() ? this->error() : "the request has not finished";
        return nullptr;
    }
    auto texture = Texture2D::Create(2, 2);
    if (!texture->LoadImage(bytes(), false, error)) return nullptr;
    // transfer_ cannot be null here: a moved-from request reads as ConnectionError and has already
    // returned.
    texture->name = transfer_->url;
    return texture;
}

}  // namespace qx::platform
