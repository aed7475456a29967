#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Database.h"
#include "Store.h"
#include "WebService.h"

namespace qx::server {

// The service inside this process on 127.0.0.1 and a free port, on a database of the caller's:
// for tests and benchmarks, which talk to it over real HTTP. It logs no requests (the callers'
// log recorders live on their own thread).
class LocalService {
public:
    static ServiceOptions Quiet() {
        ServiceOptions o;
        o.logRequests = false;
        return o;
    }
    LocalService(std::unique_ptr<Database> database, ServiceOptions options = Quiet());
    ~LocalService();

    Store& store() { return store_; }
    int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string url() const;
    // An account made directly in the store; returns its id.
    std::int64_t AddUser(const std::string& username, const std::string& password, const std::string& email = "");

private:
    Store store_;
    WebService service_;
    int port_ = -1;
};

}  // namespace qx::server
