// The web service's request handlers as a client on the network reaches them: any bytes sent to
// its port over a real connection, answered (or refused) without a crash or a leak. One service on
// a scratch SQLite file serves the whole run; a signed-in account's token ("fuzz-token") and a
// giveaway code ("FUZZ") exist so that seeds reach the handlers behind them.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Database.h"
#include "LocalService.h"
#include "Secrets.h"
#include "Text.h"

namespace {

qx::server::LocalService& Service() {
    static qx::server::LocalService* service = [] {
        char folder[] = "/tmp/vexlor-fuzz-server-XXXXXX";
        if (!::mkdtemp(folder)) std::abort();
        auto* s = new qx::server::LocalService(qx::server::OpenSqlite(std::string(folder) + "/service.sqlite3"));
        const std::int64_t user = s->AddUser("Fuzzer", "a long enough password", "fuzz@example.org");
        s->store().AddToken(qx::server::TokenHash("fuzz-token"), user, qx::server::UtcNow());
        s->store().AddCode("FUZZ", 100, 0.5, 1000000);
        return s;
    }();
    return *service;
}

void Send(int port, const std::uint8_t* data, std::size_t size) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        std::size_t sent = 0;
        while (sent < size) {
            const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        // The request ends here: a handler waiting for more sees the end of the stream.
        ::shutdown(fd, SHUT_WR);
        char reply[4096];
        while (::recv(fd, reply, sizeof reply, 0) > 0) {
        }
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Send(Service().port(), data, size);
    return 0;
}
