/*
 * Converts result cells to C++ types and lends connections from a bounded pool. Acquire hands out
 * an idle connection or opens a new one, and the Lease around it calls Return when destroyed. One
 * mutex guards the idle list, the open count and the limit; the condition variable wakes threads
 * when one of them changes.
 */
#include "Database.h"

namespace qx::server {

namespace {
[[noreturn]] void WrongType(std::size_t i, const char* wanted) {
    throw DatabaseError("column " + std::to_string(i) + " is not " + wanted);
}
}  // namespace

// NULL reads as 0 and a double is cut towards zero, so 2.9 gives 2.
std::int64_t SqlRow::Int(std::size_t i) const {
    const SqlValue& v = values.at(i);
    if (auto p = std::get_if<std::int64_t>(&v)) return *p;
    if (auto p = std::get_if<double>(&v)) return static_cast<std::int64_t>(*p);
    if (std::holds_alternative<std::monostate>(v)) return 0;
    WrongType(i, "a number");
}

double SqlRow::Real(std::size_t i) const {
    const SqlValue& v = values.at(i);
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<std::int64_t>(&v)) return static_cast<double>(*p);
    if (std::holds_alternative<std::monostate>(v)) return 0;
    WrongType(i, "a number");
}

std::string SqlRow::Text(std::size_t i) const {
    const SqlValue& v = values.at(i);
    if (auto p = std::get_if<std::string>(&v)) return *p;
    if (auto p = std::get_if<Blob>(&v)) return p->bytes;
    if (std::holds_alternative<std::monostate>(v)) return {};
    if (auto p = std::get_if<std::int64_t>(&v)) return std::to_string(*p);
    WrongType(i, "text");
}

std::optional<std::int64_t> SqlRow::OptionalInt(std::size_t i) const {
    if (IsNull(i)) return std::nullopt;
    return Int(i);
}

std::optional<std::string> SqlRow::OptionalText(std::size_t i) const {
    if (IsNull(i)) return std::nullopt;
    return Text(i);
}

Database::~Database() = default;

Database::Lease::~Lease() {
    // A moved-from lease holds no connection and returns nothing.
    if (connection_) owner_->Return(std::move(connection_));
}

Database::Lease Database::Acquire() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty() || open_ < maxConnections_; });
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(c));
    }
    // Counted before unlocking, so threads opening at the same moment cannot exceed the limit,
    // while a slow Open blocks nobody else.
    ++open_;
    lock.unlock();
    try {
        return Lease(*this, Open());
    } catch (...) {
        // A failed Open gives its slot back; otherwise the pool would shrink for good.
        std::lock_guard again(mutex_);
        --open_;
        returned_.notify_one();
        throw;
    }
}

void Database::Return(std::unique_ptr<Connection> c) {
    std::lock_guard lock(mutex_);
    if (c->Healthy()) {
        idle_.push_back(std::move(c));
    } else {
        // The broken connection's slot is freed, so the thread woken below can open a fresh one.
        --open_;
    }
    returned_.notify_one();
}

void Database::SetMaxConnections(std::size_t count) {
    std::lock_guard lock(mutex_);
    // With a limit of 0 and nothing idle, Acquire would wait forever.
    maxConnections_ = count > 0 ? count : 1;
    returned_.notify_all();
}

}  // namespace qx::server
