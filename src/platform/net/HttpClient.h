#pragma once

#include <cstddef>
#include <memory>

#include "platform/scene/Engine.h"

namespace qx::platform {

namespace detail {
struct Transfer;
}

// The engine's HTTP transfers, on libcurl's multi interface. Each frame, just before the due
// sequences run, it moves every running transfer on as far as it can without waiting and marks
// those that finished, so their sequences resume in that same frame. Nothing in the frame ever
// waits for the network.
class HttpClient final : public EngineModule {
public:
    HttpClient();
    ~HttpClient() override;

    // The current engine's client, added on first use.
    static HttpClient& Current();

    void OnUpdate() override;

    // Waits up to `milliseconds` for network activity of the running transfers (returns at once
    // when there are none). For command-line tools, tests and benchmarks that run frames in a
    // loop; the game's own frame never calls it.
    void WaitForActivity(int milliseconds);
    std::size_t activeCount() const;

private:
    friend class HttpRequest;
    void Start(detail::Transfer& transfer);
    void Cancel(detail::Transfer& transfer, const char* why);
    void Harvest();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qx::platform
