/*
 * Implements the Database and Connection interfaces on SQLite. OpenSqlite builds a SqliteDatabase,
 * whose connections share one mutex that puts this process's writers in line. Query takes a cached
 * statement, binds the parameters, steps through the rows and resets the statement for its next
 * use. Begin holds the mutex until Commit or Rollback, while a change outside a transaction takes
 * it for that one call.
 */
#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <unordered_map>

#include "Database.h"

namespace qx::server {
namespace {

// One writer at a time per database file, and SQLite makes a writer that finds the file locked
// sleep a millisecond or more before it tries again. Writers of this process therefore queue on
// `writer` instead (SQLite's own locks still decide; the queue only spares the sleeps).
class SqliteConnection final : public Connection {
public:
    SqliteConnection(const std::string& path, std::shared_ptr<std::mutex> writer) : writer_(std::move(writer)) {
        // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use
        // the same connection at once.
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // The handle is null if SQLite could not even allocate it, and then the message has to
            // come from the code alone. Otherwise a failed open still leaves a handle to close,
            // and the destructor does not run when a constructor throws.
            std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw DatabaseError("cannot open the database " + path + ": " + why);
        }
        // Writers from other connections (and other processes) are waited for, not failed.
        sqlite3_busy_timeout(db_, 10000);
        // WAL lets readers go on while one connection writes. With it, synchronous=NORMAL can lose
        // the latest commits in a power failure but does not corrupt the file. Foreign keys are
        // usually off in SQLite and are set per connection; without this line the schema's ON
        // DELETE rules would do nothing.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
    }

    ~SqliteConnection() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    SqlResult Query(std::string_view sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* stmt = Prepare(sql);
        // A change outside a transaction is a transaction of its own.
        std::unique_lock<std::mutex> turn;
        // Inside a transaction this connection already holds the mutex, and locking it again from
        // the same thread would deadlock. Plain reads do not wait in line at all.
        if (!writing_.owns_lock() && sqlite3_get_autocommit(db_) && !sqlite3_stmt_readonly(stmt))
            turn = std::unique_lock<std::mutex>(*writer_);
        // Runs on exceptions too, so a cached statement is not left half stepped. Being declared
        // after `turn`, it is destroyed first, which resets the statement before the next writer
        // gets its turn. Clearing the bindings drops pointers into `params`, which belong to the
        // caller.
        struct Reset {
            sqlite3_stmt* s;
            ~Reset() {
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
            }
        } reset{stmt};
        for (std::size_t i = 0; i < params.size(); ++i) Bind(stmt, i, params[i]);

        SqlResult result;
        const int columns = sqlite3_column_count(stmt);
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db_));
            SqlRow row;
            row.values.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) row.values.push_back(Column(stmt, c));
            result.rows.push_back(std::move(row));
        }
        // SQLite keeps the count of the last insert, update or delete, so after a SELECT it would
        // be an older statement's number. A write with RETURNING fills both rows and changes.
        if (!sqlite3_stmt_readonly(stmt)) result.changes = sqlite3_changes64(db_);
        return result;
    }

    void Begin() override {
        // The turn stays in a local until BEGIN has succeeded, so a failure releases it on the way
        // out. IMMEDIATE takes SQLite's write lock at once, rather than at the first change, when
        // upgrading from a read could fail. Calling this twice without ending the transaction
        // would wait on a mutex the thread already holds.
        std::unique_lock<std::mutex> turn(*writer_);
        Exec("BEGIN IMMEDIATE");
        writing_ = std::move(turn);
    }
    void Commit() override {
        Exec("COMMIT");  // on failure the turn is kept for the rollback that follows
        writing_ = {};
    }
    void Rollback() override {
        // Moved to a local so that the mutex is released after the ROLLBACK, even if that throws.
        auto turn = std::move(writing_);
        Exec("ROLLBACK");
    }

private:
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // Copied before the free, because the message lives in memory allocated by SQLite.
            std::string why = error ? error : "unknown error";
            sqlite3_free(error);
            throw DatabaseError("sqlite: " + why);
        }
    }

    // Statements are kept compiled for the life of the connection: the service runs few of them often.
    sqlite3_stmt* Prepare(std::string_view sql) {
        // The exact text is the key, and entries are not evicted. Values therefore belong in
        // parameters: SQL with values written into it would add a new statement for each one.
        std::string key(sql);
        if (auto it = statements_.find(key); it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        // Just the first statement in the text is compiled, and the rest would be dropped
        // silently, so each string must hold a single statement.
        if (sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db_));
        statements_.emplace(std::move(key), stmt);
        return stmt;
    }

    void Bind(sqlite3_stmt* stmt, std::size_t i, const SqlValue& value) {
        // SQLite treats "$1" as a name and numbers parameters by first appearance. In "SET a = $2
        // WHERE id = $1", "$2" has index 1 and "$1" has index 2, so binding by position would swap
        // them.
        const std::string name = "$" + std::to_string(i + 1);
        const int index = sqlite3_bind_parameter_index(stmt, name.c_str());
        if (index == 0) return;  // the statement does not use it
        int rc = SQLITE_OK;
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the values must stay
        // alive until Query resets the statement. A value of none of these types is bound as NULL.
        if (auto p = std::get_if<std::int64_t>(&value)) rc = sqlite3_bind_int64(stmt, index, *p);
        else if (auto p = std::get_if<double>(&value)) rc = sqlite3_bind_double(stmt, index, *p);
        else if (auto p = std::get_if<std::string>(&value))
            rc = sqlite3_bind_text64(stmt, index, p->data(), p->size(), SQLITE_STATIC, SQLITE_UTF8);
        else if (auto p = std::get_if<Blob>(&value))
            rc = sqlite3_bind_blob64(stmt, index, p->bytes.data(), p->bytes.size(), SQLITE_STATIC);
        else rc = sqlite3_bind_null(stmt, index);
        if (rc != SQLITE_OK) throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }

    static SqlValue Column(sqlite3_stmt* stmt, int c) {
        switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(stmt, c));
            case SQLITE_FLOAT: return sqlite3_column_double(stmt, c);
            case SQLITE_TEXT: {
                // The pointer is good only until the next step or reset, hence the copy. The
                // length is asked for after the text, and using it keeps embedded zero bytes.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
            }
            case SQLITE_BLOB: {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, c));
                const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
                // SQLite returns a null pointer for a blob of length zero, which becomes an empty
                // Blob rather than NULL.
                return Blob{data ? std::string(data, size) : std::string()};
            }
            default: return std::monostate{};
        }
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    std::shared_ptr<std::mutex> writer_;
    // Declared after writer_, so it is destroyed first and unlocks while the mutex still exists.
    std::unique_lock<std::mutex> writing_;  // held from Begin to Commit or Rollback
};

class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(std::string path) : path_(std::move(path)) {}
    std::string name() const override { return "sqlite"; }

    // Safe to repeat on each start thanks to IF NOT EXISTS, but for the same reason a column added
    // here does not reach a table that already exists.
    std::vector<std::string> SchemaStatements() const override {
        // Reports have no foreign keys and carry their own copy of the title, so they outlive the
        // entry and the user. AUTOINCREMENT keeps a deleted entry's id from being given to a new
        // one, which an old report would then seem to mean.
        return {
            "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT NOT NULL,"
            " username_key TEXT NOT NULL UNIQUE, email TEXT NOT NULL, password_hash TEXT NOT NULL,"
            " registered_at TEXT NOT NULL, avatar BLOB)",
            "CREATE TABLE IF NOT EXISTS tokens (token_hash TEXT PRIMARY KEY,"
            " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, created_at TEXT NOT NULL)",
            "CREATE TABLE IF NOT EXISTS entries (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " author_id INTEGER REFERENCES users(id) ON DELETE SET NULL, title TEXT NOT NULL, description TEXT,"
            " version TEXT NOT NULL, created_at TEXT NOT NULL, file_size INTEGER NOT NULL,"
            " downloads INTEGER NOT NULL DEFAULT 0, fav_count INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE IF NOT EXISTS entry_files (entry_id INTEGER PRIMARY KEY REFERENCES entries(id) ON DELETE CASCADE,"
            " file BLOB NOT NULL, thumbnail BLOB NOT NULL)",
            "CREATE TABLE IF NOT EXISTS favourites (user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
            " entry_id INTEGER NOT NULL REFERENCES entries(id) ON DELETE CASCADE, PRIMARY KEY (user_id, entry_id))",
            "CREATE TABLE IF NOT EXISTS reports (id INTEGER PRIMARY KEY AUTOINCREMENT, entry_id INTEGER NOT NULL,"
            " entry_title TEXT NOT NULL, reporter_id INTEGER, reason TEXT NOT NULL, created_at TEXT NOT NULL)",
            "CREATE TABLE IF NOT EXISTS codes (code TEXT PRIMARY KEY, cash INTEGER NOT NULL, btc REAL NOT NULL,"
            " max_uses INTEGER NOT NULL DEFAULT 0, uses INTEGER NOT NULL DEFAULT 0)",
            "CREATE INDEX IF NOT EXISTS entries_by_date ON entries (created_at, id)",
            "CREATE INDEX IF NOT EXISTS entries_by_downloads ON entries (downloads, id)",
            "CREATE INDEX IF NOT EXISTS entries_by_favs ON entries (fav_count, id)",
            "CREATE INDEX IF NOT EXISTS entries_by_author ON entries (author_id)",
            "CREATE INDEX IF NOT EXISTS favourites_by_entry ON favourites (entry_id)",
            "CREATE INDEX IF NOT EXISTS tokens_by_user ON tokens (user_id)",
        };
    }

    void Migrate(Connection& c, const std::vector<std::string>& statements) override {
        // One transaction for the whole list: SQLite can roll back table creation, so a failure
        // part-way does not commit half a schema.
        Transaction t(c);
        for (const std::string& s : statements) c.Query(s);
        t.Commit();
    }

protected:
    std::unique_ptr<Connection> Open() override { return std::make_unique<SqliteConnection>(path_, writer_); }

private:
    std::string path_;
    // Shared ownership keeps the mutex alive for as long as a connection uses it. It covers this
    // object's connections; others on the same file are kept apart by SQLite's locks and the busy
    // timeout.
    std::shared_ptr<std::mutex> writer_ = std::make_shared<std::mutex>();
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& path) {
    // SQLite's allocation statistics take one process-wide mutex on every malloc and free, which
    // the request threads then queue on. Nothing here reads them. This only takes effect before
    // SQLite's first use in the process (otherwise it is refused, harmlessly).
    static const bool quietAllocator = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void)quietAllocator;
    auto db = std::make_unique<SqliteDatabase>(path);
    db->Acquire();  // fails here, not on the first request, when the file cannot be opened
    return db;
}

}  // namespace qx::server
