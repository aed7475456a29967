/*
 * Runs the web service inside the calling process: construction prepares the store, binds a
 * loopback port and starts serving, and destruction stops it.
 */
#include "LocalService.h"

#include <stdexcept>

#include "Secrets.h"
#include "Text.h"

namespace qx::server {

// The comma expression creates the tables before the service receives the store. store_ is
// declared before service_, so it is built first and destroyed last.
LocalService::LocalService(std::unique_ptr<Database> database, ServiceOptions options)
    : store_(std::move(database)), service_((store_.Migrate(), store_), options) {
    // Port 0 lets the system pick a free port.
    port_ = service_.Bind("127.0.0.1", 0);
    if (port_ < 0) throw std::runtime_error("the local service could not bind a port");
    service_.Start();
}

LocalService::~LocalService() { service_.Stop(); }

std::string LocalService::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::int64_t LocalService::AddUser(const std::string& username, const std::string& password, const std::string& email) {
    auto id = store_.AddUser(username, email.empty() ? username + "@example.org" : email, HashPassword(password), UtcNow());
    if (!id) throw std::runtime_error("the user name " + username + " is taken");
    return *id;
}

}  // namespace qx::server
