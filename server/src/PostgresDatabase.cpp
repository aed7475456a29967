/*
 * Implements the connection and database interfaces on libpq. Statements, transaction commands
 * included, go through Run, which binds the parameters, executes, turns a failure into
 * DatabaseError and converts the reply cell by cell with Value. Values travel as text in both
 * directions, except that blobs are sent in binary. PostgresDatabase supplies the schema and opens
 * connections for the pool.
 */
#include <libpq-fe.h>

#include <cstdlib>
#include <string>

#include "Database.h"

namespace qx::server {
namespace {

// Type numbers of the PostgreSQL catalogue that the service reads back.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

class PostgresConnection final : public Connection {
public:
    explicit PostgresConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            // The message belongs to the connection, so it is copied before PQfinish frees it. The
            // destructor does not run when a constructor throws, hence the cleanup here.
            std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            throw DatabaseError("cannot reach PostgreSQL: " + why);
        }
        // Without this, libpq prints notices to stderr, and repeated schema statements would raise
        // them at each start.
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);  // "already exists, skipping"
        Run("SET client_encoding TO 'UTF8'", {});
    }

    ~PostgresConnection() override { PQfinish(conn_); }

    // PQstatus reads libpq's own record and sends nothing, so a lost server shows up after a
    // failed statement, not before.
    bool Healthy() const override { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

    SqlResult Query(std::string_view sql, const std::vector<SqlValue>& params) override { return Run(std::string(sql), params); }

    void Begin() override { Run("BEGIN", {}); }
    void Commit() override { Run("COMMIT", {}); }
    void Rollback() override { Run("ROLLBACK", {}); }

private:
    SqlResult Run(const std::string& sql, const std::vector<SqlValue>& params) {
        const std::size_t n = params.size();
        // Owns the printed numbers. It is sized once, because values points into these strings
        // until the statement has run.
        std::vector<std::string> text(n);
        // A pointer left null is sent as SQL NULL.
        std::vector<const char*> values(n, nullptr);
        std::vector<int> lengths(n, 0), formats(n, 0);
        // Type 0 lets the server infer the type from the statement, as happens for text and NULL.
        std::vector<Oid> types(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const SqlValue& v = params[i];
            if (auto p = std::get_if<std::int64_t>(&v)) {
                text[i] = std::to_string(*p);
                types[i] = kInt8;
            } else if (auto p = std::get_if<double>(&v)) {
                char buffer[64];
                // 17 significant digits bring a double back exactly; 0.1 travels as
                // 0.10000000000000001.
                std::snprintf(buffer, sizeof buffer, "%.17g", *p);
                text[i] = buffer;
                types[i] = kFloat8;
            } else if (auto p = std::get_if<std::string>(&v)) {
                // Not copied, as params outlives the call. Text ends at its first NUL byte, and
                // libpq ignores the length entry for this format.
                values[i] = p->c_str();
                continue;
            } else if (auto p = std::get_if<Blob>(&v)) {
                // Binary format with an explicit length keeps zero bytes intact. An empty blob
                // still has a non-null pointer, so it arrives as empty rather than NULL.
                values[i] = p->bytes.data();
                lengths[i] = static_cast<int>(p->bytes.size());
                formats[i] = 1;
                types[i] = kBytea;
                continue;
            } else {
                continue;  // NULL
            }
            values[i] = text[i].c_str();
        }
        // The last 0 asks for results as text, which Value relies on. PQexecParams accepts one
        // command per call.
        PGresult* res = PQexecParams(conn_, sql.c_str(), static_cast<int>(n), types.data(), values.data(), lengths.data(),
                                     formats.data(), 0);
        // Frees the result on every way out, including a throw from Value halfway through the
        // rows; PQclear accepts null.
        struct Clear {
            PGresult* r;
            ~Clear() { PQclear(r); }
        } clear{res};
        // A null result reports PGRES_FATAL_ERROR, so it takes the throw below, with the message
        // read from the connection instead.
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw DatabaseError("postgres: " + std::string(res ? PQresultErrorMessage(res) : PQerrorMessage(conn_)));

        SqlResult result;
        const int rows = PQntuples(res), columns = PQnfields(res);
        result.rows.reserve(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            SqlRow row;
            row.values.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) row.values.push_back(Value(res, r, c));
            result.rows.push_back(std::move(row));
        }
        // An empty string for commands such as BEGIN or CREATE TABLE, which leaves changes at 0; a
        // SELECT gives the number of rows it returned.
        const char* affected = PQcmdTuples(res);
        if (affected && *affected) result.changes = std::strtoll(affected, nullptr, 10);
        return result;
    }

    // Integer widths and booleans all become 64-bit integers. NUMERIC becomes a double: the sum of
    // a BIGINT column arrives as NUMERIC, so "42" is stored as 42.0 and SqlRow::Int turns it back
    // into 42.
    static SqlValue Value(PGresult* res, int r, int c) {
        if (PQgetisnull(res, r, c)) return std::monostate{};
        const char* text = PQgetvalue(res, r, c);
        const int length = PQgetlength(res, r, c);
        switch (PQftype(res, c)) {
            case kInt2:
            case kInt4:
            case kInt8: return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
            case kFloat4:
            case kFloat8:
            case kNumeric: return std::strtod(text, nullptr);
            case kBool: return static_cast<std::int64_t>(text[0] == 't' ? 1 : 0);
            case kBytea: {
                std::size_t size = 0;
                // In text results a BYTEA value is escaped. libpq allocates the decoded buffer, so
                // it is copied into the blob and released with PQfreemem.
                unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
                if (!bytes) throw DatabaseError("postgres: a stored file could not be read back");
                Blob blob{std::string(reinterpret_cast<char*>(bytes), size)};
                PQfreemem(bytes);
                return blob;
            }
            default: return std::string(text, static_cast<std::size_t>(length));
        }
    }

    PGconn* conn_ = nullptr;
};

class PostgresDatabase final : public Database {
public:
    explicit PostgresDatabase(std::string conninfo) : conninfo_(std::move(conninfo)) {}
    std::string name() const override { return "postgres"; }

    std::vector<std::string> SchemaStatements() const override {
        // One command per entry, as Run requires, with tables ahead of those that reference them.
        // Reports have no foreign keys and carry the entry's title, so they outlast a deleted
        // entry; a deleted user's entries stay with a null author.
        return {
            "CREATE TABLE IF NOT EXISTS users (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
            " username TEXT NOT NULL, username_key TEXT NOT NULL UNIQUE, email TEXT NOT NULL,"
            " password_hash TEXT NOT NULL, registered_at TEXT NOT NULL, avatar BYTEA)",
            "CREATE TABLE IF NOT EXISTS tokens (token_hash TEXT PRIMARY KEY,"
            " user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE, created_at TEXT NOT NULL)",
            "CREATE TABLE IF NOT EXISTS entries (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
            " author_id BIGINT REFERENCES users(id) ON DELETE SET NULL, title TEXT NOT NULL, description TEXT,"
            " version TEXT NOT NULL, created_at TEXT NOT NULL, file_size BIGINT NOT NULL,"
            " downloads BIGINT NOT NULL DEFAULT 0, fav_count BIGINT NOT NULL DEFAULT 0)",
            "CREATE TABLE IF NOT EXISTS entry_files (entry_id BIGINT PRIMARY KEY REFERENCES entries(id) ON DELETE CASCADE,"
            " file BYTEA NOT NULL, thumbnail BYTEA NOT NULL)",
            "CREATE TABLE IF NOT EXISTS favourites (user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
            " entry_id BIGINT NOT NULL REFERENCES entries(id) ON DELETE CASCADE, PRIMARY KEY (user_id, entry_id))",
            "CREATE TABLE IF NOT EXISTS reports (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
            " entry_id BIGINT NOT NULL, entry_title TEXT NOT NULL, reporter_id BIGINT, reason TEXT NOT NULL,"
            " created_at TEXT NOT NULL)",
            "CREATE TABLE IF NOT EXISTS codes (code TEXT PRIMARY KEY, cash BIGINT NOT NULL, btc DOUBLE PRECISION NOT NULL,"
            " max_uses BIGINT NOT NULL DEFAULT 0, uses BIGINT NOT NULL DEFAULT 0)",
            "CREATE INDEX IF NOT EXISTS entries_by_date ON entries (created_at, id)",
            "CREATE INDEX IF NOT EXISTS entries_by_downloads ON entries (downloads, id)",
            "CREATE INDEX IF NOT EXISTS entries_by_favs ON entries (fav_count, id)",
            "CREATE INDEX IF NOT EXISTS entries_by_author ON entries (author_id)",
            "CREATE INDEX IF NOT EXISTS favourites_by_entry ON favourites (entry_id)",
            "CREATE INDEX IF NOT EXISTS tokens_by_user ON tokens (user_id)",
        };
    }

    void Migrate(Connection& c, const std::vector<std::string>& statements) override {
        // Servers starting together against one database take turns (CREATE … IF NOT EXISTS is
        // not safe against itself running at the same moment).
        Transaction t(c);
        // The lock lasts until the transaction commits or rolls back, so nothing releases it
        // explicitly. Servers exclude each other only while they use the same number.
        c.Query("SELECT pg_advisory_xact_lock(7405342)");
        // Table creation is transactional in PostgreSQL, so if one statement throws, the rollback
        // removes what the earlier ones created.
        for (const std::string& s : statements) c.Query(s);
        t.Commit();
    }

protected:
    std::unique_ptr<Connection> Open() override { return std::make_unique<PostgresConnection>(conninfo_); }

private:
    std::string conninfo_;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& connectionString) {
    auto db = std::make_unique<PostgresDatabase>(connectionString);
    // Opens a connection now, so an unreachable server throws here. The temporary lease ends at
    // once and leaves the connection idle in the pool for the first caller.
    db->Acquire();
    return db;
}

}  // namespace qx::server
