#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace qx::server {

class Store;

struct ServiceOptions {
    int threads = 16;                           // request threads (each keeps one connection)
    std::int64_t pageSize = 10;                 // entries per list page
    std::size_t maxFileBytes = 16u << 20;       // an uploaded save, compressed
    std::size_t maxInflatedBytes = 64u << 20;   // the same save, inflated
    std::size_t maxThumbnailBytes = 1u << 20;   // an uploaded picture
    int maxThumbnailSide = 1024;                // pixels
    std::size_t maxTitleLength = 100;           // UTF-16 code units, as the game counts
    std::size_t maxDescriptionLength = 2000;
    std::size_t maxReasonLength = 2000;
    bool registrationOpen = true;               // POST /user/register
    bool logRequests = true;                    // one log line per request (method, path, status)
};

// The game's web service over HTTP: accounts under /user, the gallery under /gallery and the
// giveaway codes under /giveaway, on a Store. Request threads share nothing but the store.
class WebService {
public:
    WebService(Store& store, ServiceOptions options = {});
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Binds the listening socket (port 0: any free port) and returns the port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); call after Bind.
    void Run();
    // Serves from a thread of its own until Stop() or destruction.
    void Start();
    void Stop();
    int port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qx::server
