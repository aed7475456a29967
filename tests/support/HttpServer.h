#pragma once

// For test programs that link cpp-httplib: a local server on an ephemeral port, and a frame loop
// that waits on the network between frames instead of spinning.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"
#include "support/World.h"

namespace qx::test {

// Serves on 127.0.0.1 from its own thread while it lives. Add routes before Start().
class TestHttpServer {
public:
    httplib::Server server;

    ~TestHttpServer() { Stop(); }

    // Returns the port; the socket is bound before this returns, so requests may go at once.
    int Start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() only reaches a server that is already listening.
        while (!server.is_running()) std::this_thread::yield();
        return port_;
    }
    void Stop() {
        if (thread_.joinable()) {
            server.stop();
            thread_.join();
        }
    }
    int port() const { return port_; }
    std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int port_ = -1;
    std::thread thread_;
};

// Runs frames of the world until `done` holds (true) or `maxFrames` have run (false). Between
// frames it waits for network activity, up to 20 ms, so a test neither sleeps nor spins.
inline bool FrameUntil(World& world, const std::function<bool()>& done, int maxFrames = 3000) {
    auto& http = world.engine().GetOrAddModule<platform::HttpClient>();
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        http.WaitForActivity(20);
        world.Frame();
    }
    return done();
}

// A port on which nothing listens: one the system just handed out and took back.
inline int UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace qx::test
