/*
 * Runs HTTP transfers side by side on libcurl's multi interface, driven from OnUpdate. Start
 * checks and configures a Transfer and hands it to curl; each OnUpdate lets curl move the data
 * that is ready, during which the callbacks fill the Transfer, and Harvest then writes the outcome
 * of finished ones. A started Transfer stays listed in `running`, with its client field set, until
 * Harvest or Cancel drops it. curl holds its raw address meanwhile, so it must neither move nor be
 * destroyed.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/detail/Transfer.h"

namespace qx::platform {

using detail::Transfer;

namespace {

// curl's global setup has to run once before other curl use, however many clients are built.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Takes a chunk whole or not at all: with a limit of 100 and 90 bytes held, 10 more fit, while 20
// set tooLarge. Harvest needs that flag to tell this write error from others.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->response.size() + n > t->maxResponseBytes) {
        t->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    t->response.append(data, n);
    return n;
}

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    return s.substr(start);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string line = Trim(std::string(data, n));
    if (line.rfind("HTTP/", 0) == 0) {
        // A new reply (after a redirect or a 100 Continue): forget the previous one's headers.
        t->statusLine = line;
        t->responseHeaders.clear();
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        // Splits at the first colon only, so "Date: 10:30" gives "Date" and "10:30"; the blank
        // line that ends the headers has no colon and is dropped.
        t->responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    t->downloadTotal = total > 0 ? static_cast<std::uint64_t>(total) : 0;
    t->downloadNow = now > 0 ? static_cast<std::uint64_t>(now) : 0;
    return 0;
}

// A line break inside a name or value would end the header and start another, and a zero byte
// would cut it short at c_str().
bool HeaderIsClean(const std::string& s) {
    return std::none_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<Transfer*> running;

    // curl wants an easy handle out of the multi handle before it is cleaned up, so the removal
    // precedes ReleaseHandles.
    void Forget(Transfer& t) {
        running.erase(std::remove(running.begin(), running.end(), &t), running.end());
        if (t.easy) curl_multi_remove_handle(multi, t.easy);
        t.ReleaseHandles();
        t.client = nullptr;
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    GlobalInit();
    impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Requests may outlive the engine (held by a test, or by a sequence frame freed later): they
    // end as cancelled and no longer point here.
    while (!impl_->running.empty()) Cancel(*impl_->running.back(), "the HTTP client was shut down");
    curl_multi_cleanup(impl_->multi);
}

HttpClient& HttpClient::Current() { return Engine::Current().GetOrAddModule<HttpClient>(); }

std::size_t HttpClient::activeCount() const { return impl_->running.size(); }

// On failure the Transfer gets ConnectionError and a reason at once and never enters `running`, so
// Harvest does not see it.
void HttpClient::Start(Transfer& t) {
    auto fail = [&t](std::string why) {
        t.ReleaseHandles();
        t.result = HttpResult::ConnectionError;
        t.error = std::move(why);
    };
    for (const auto& [name, value] : t.headers) {
        if (name.empty() || !HeaderIsClean(name) || !HeaderIsClean(value) || name.find(':') != std::string::npos)
            return fail("the header '" + (HeaderIsClean(name) ? name : std::string("?")) + "' holds characters a header may not hold");
    }
    CURL* easy = curl_easy_init();
    if (!easy) return fail("could not create an HTTP transfer");
    t.easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "vexlor/" VEXLOR_VERSION);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    // A reply that announces its size is refused before it is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxResponseBytes));
    // Covers the whole transfer, connecting included: 2.5 becomes 2500 ms. With 0 or less the
    // option stays unset and curl applies no overall limit.
    if (t.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t.timeoutSeconds * 1000.0));

    for (const auto& [name, value] : t.headers) t.headerList = curl_slist_append(t.headerList, (name + ": " + value).c_str());
    if (t.method == "POST") {
        // Without this, curl stalls large bodies waiting for a "100 Continue" some servers never send.
        t.headerList = curl_slist_append(t.headerList, "Expect:");
        if (t.hasForm) {
            t.mime = curl_mime_init(easy);
            for (const HttpForm::Part& p : t.form.parts) {
                curl_mimepart* part = curl_mime_addpart(t.mime);
                curl_mime_name(part, p.name.c_str());
                curl_mime_data(part, p.data.data(), p.data.size());
                if (!p.fileName.empty()) curl_mime_filename(part, p.fileName.c_str());
                if (!p.contentType.empty()) curl_mime_type(part, p.contentType.c_str());
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, t.mime);
        } else {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // curl keeps this pointer instead of copying, so the body must stay unchanged until
            // the transfer ends; the explicit size lets it hold zero bytes. Form parts are copied
            // by curl_mime_data.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        }
    } else if (t.method == "DELETE") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (t.headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);

    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) return fail("could not start the HTTP transfer");
    // Set only once curl has accepted the handle, since Cancel takes client to mean that the
    // Transfer is listed here.
    t.client = this;
    impl_->running.push_back(&t);
}

// Does nothing for a Transfer that has already finished: Forget cleared its client, so the result
// from Harvest is not overwritten.
void HttpClient::Cancel(Transfer& t, const char* why) {
    if (t.client != this) return;
    impl_->Forget(t);
    t.result = HttpResult::ConnectionError;
    t.error = why;
}

void HttpClient::OnUpdate() {
    if (impl_->running.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(impl_->multi, &stillRunning);
    Harvest();
}

void HttpClient::Harvest() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        // Copied out now, as removing the handle in Forget invalidates msg.
        const CURLcode code = msg->data.result;
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        t->responseCode = status;
        if (code == CURLE_OK) {
            // To curl a 404 is a completed transfer, so the status is checked here; the error is
            // then the status line, or "HTTP 404" if that is empty.
            if (status >= 400) {
                t->result = HttpResult::ProtocolError;
                t->error = t->statusLine.empty() ? "HTTP " + std::to_string(status) : t->statusLine;
            } else {
                t->result = HttpResult::Success;
            }
        } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            // Reached in two ways: OnBody stopped a reply that grew past the limit, or curl
            // refused the size it announced.
            t->result = HttpResult::DataError;
            t->error = "the reply is larger than " + std::to_string(t->maxResponseBytes) + " bytes";
        } else {
            t->result = HttpResult::ConnectionError;
            t->error = t->errorBuffer[0] ? std::string(t->errorBuffer) : std::string(curl_easy_strerror(code));
        }
        impl_->Forget(*t);
    }
}

// Only waits for activity; OnUpdate still has to run to move the data. Without the early return an
// idle client would sleep the full time.
void HttpClient::WaitForActivity(int milliseconds) {
    if (impl_->running.empty()) return;
    curl_multi_poll(impl_->multi, nullptr, 0, milliseconds, nullptr);
}

}  // namespace qx::platform
