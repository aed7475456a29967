#pragma once

#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qx::server {

// Raised for anything the database refuses or cannot do; the service answers it with a 500.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& what) : std::runtime_error(what) {}
};

// Bytes, as opposed to text, for BLOB and BYTEA columns.
struct Blob {
    std::string bytes;
};

using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;

struct SqlRow {
    std::vector<SqlValue> values;

    bool IsNull(std::size_t i) const { return std::holds_alternative<std::monostate>(values.at(i)); }
    std::int64_t Int(std::size_t i) const;
    double Real(std::size_t i) const;
    // Text or bytes alike.
    std::string Text(std::size_t i) const;
    std::optional<std::int64_t> OptionalInt(std::size_t i) const;
    std::optional<std::string> OptionalText(std::size_t i) const;
};

struct SqlResult {
    std::vector<SqlRow> rows;
    std::int64_t changes = 0;  // rows inserted, updated or deleted
};

// One open connection, used by one thread at a time. Statements are written once for every
// back end: parameters are $1, $2, … and every value travels as a bound parameter, never as text
// pasted into the statement.
class Connection {
public:
    virtual ~Connection() = default;
    virtual SqlResult Query(std::string_view sql, const std::vector<SqlValue>& params) = 0;
    SqlResult Query(std::string_view sql, std::initializer_list<SqlValue> params = {}) {
        return Query(sql, std::vector<SqlValue>(params));
    }
    // A transaction that takes the write lock at once where the back end has one.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // False once the connection can no longer be used (the pool then drops it).
    virtual bool Healthy() const { return true; }
};

// Commits when told to, rolls back otherwise (an exception on the way out).
class Transaction {
public:
    explicit Transaction(Connection& c) : connection_(c) { connection_.Begin(); }
    ~Transaction() {
        if (open_) {
            try {
                connection_.Rollback();
            } catch (...) {
            }
        }
    }
    void Commit() {
        connection_.Commit();
        open_ = false;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& connection_;
    bool open_ = true;
};

// A store's back end: opens connections and knows its own dialect of the schema. Connections are
// pooled, so request threads share a few of them.
class Database {
public:
    virtual ~Database();

    // "sqlite" or "postgres".
    virtual std::string name() const = 0;
    // The statements that create the tables and indexes (each idempotent).
    virtual std::vector<std::string> SchemaStatements() const = 0;
    // Runs `statements` once even when several servers start together.
    virtual void Migrate(Connection& c, const std::vector<std::string>& statements) = 0;

    class Lease {
    public:
        Lease(Database& owner, std::unique_ptr<Connection> c) : owner_(&owner), connection_(std::move(c)) {}
        Lease(Lease&&) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

    private:
        Database* owner_;
        std::unique_ptr<Connection> connection_;
    };
    // A pooled connection, opened when none is idle; waits while maxConnections are in use.
    Lease Acquire();
    void SetMaxConnections(std::size_t count);

protected:
    virtual std::unique_ptr<Connection> Open() = 0;

private:
    void Return(std::unique_ptr<Connection> c);

    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t open_ = 0;
    std::size_t maxConnections_ = 16;
};

// A database file, created on first use (WAL journal, so readers never wait for a writer).
std::unique_ptr<Database> OpenSqlite(const std::string& path);
// A PostgreSQL server given by a libpq connection string ("host=… dbname=…"). Throws
// DatabaseError when it cannot be reached.
std::unique_ptr<Database> OpenPostgres(const std::string& connectionString);

}  // namespace qx::server
