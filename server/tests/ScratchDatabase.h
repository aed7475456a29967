#pragma once

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Database.h"
#include "support/World.h"

namespace qx::server::test {

// A fresh, empty database of one kind for one test: SQLite in a new folder, or a schema of its
// own on the PostgreSQL server named by $VEXLOR_TEST_POSTGRES (a libpq connection string),
// dropped afterwards. `skip` says why there is none (no PostgreSQL reachable).
class ScratchDatabase {
public:
    explicit ScratchDatabase(const std::string& kind) {
        if (kind == "sqlite") {
            sqlitePath_ = qx::test::TempFolder("db") + "/test.sqlite3";
            database = OpenSqlite(sqlitePath_);
            return;
        }
        const char* conninfo = std::getenv("VEXLOR_TEST_POSTGRES");
        if (!conninfo || !*conninfo) {
            skip = "VEXLOR_TEST_POSTGRES is not set";
            return;
        }
        base_ = conninfo;
        static int counter = 0;
        schema_ = "vexlor_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        try {
            admin_ = OpenPostgres(base_);
            admin_->Acquire()->Query("CREATE SCHEMA " + schema_);
            database = OpenPostgres(base_ + " options='-c search_path=" + schema_ + "'");
        } catch (const DatabaseError& e) {
            skip = std::string("no PostgreSQL: ") + e.what();
            database.reset();
        }
    }
    ~ScratchDatabase() {
        if (!admin_) return;
        try {
            admin_->Acquire()->Query("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
        } catch (const DatabaseError&) {
        }
    }
    // Another database object on the same data, as a second server would open it.
    std::unique_ptr<Database> OpenAgain() const {
        if (!sqlitePath_.empty()) return OpenSqlite(sqlitePath_);
        return OpenPostgres(base_ + " options='-c search_path=" + schema_ + "'");
    }

    std::unique_ptr<Database> database;
    std::string skip;

private:
    std::string sqlitePath_, base_, schema_;
    std::unique_ptr<Database> admin_;
};

}  // namespace qx::server::test
