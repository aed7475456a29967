/*
 * Drives the server's command line in-process and then looks at what it left behind. Server hands
 * arguments and typed input to ServerMain through string streams and returns the exit status with
 * both outputs; the tests open the SQLite file in the data directory through Store to see the
 * effect. In these cases 0 means done, 1 a name already taken and 2 a mistake in the arguments or
 * password.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Database.h"
#include "Secrets.h"
#include "ServerMain.h"
#include "Store.h"
#include "support/World.h"

using namespace qx::server;

namespace {
struct ProgramRun {
    int status;
    std::string out, err;
};
ProgramRun Server(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = ServerMain(args, in, out, err);
    return {status, out.str(), err.str()};
}
}  // namespace

TEST(ServerCommands, AddUserTakesThePasswordFromStandardInput) {
    const std::string dir = qx::test::TempFolder("server");
    ProgramRun added = Server({"--data-dir", dir, "add-user", "Ada", "ada@example.org"}, "correct horse\n");
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_NE(added.out.find("added user Ada"), std::string::npos);
    EXPECT_EQ(added.out.find("correct horse"), std::string::npos);

    // Names clash regardless of case: "ada" is refused after "Ada", though the e-mail address
    // differs.
    ProgramRun again = Server({"--data-dir", dir, "add-user", "ada", "x@example.org"}, "another one\n");
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(Server({"--data-dir", dir, "add-user", "Bob", "b@example.org"}, "short\n").status, 2);
    EXPECT_EQ(Server({"--data-dir", dir, "add-user", "Bob"}).status, 2);

    Store store(OpenSqlite(dir + "/vexlor-server.sqlite3"));
    auto user = store.FindUser("Ada");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->email, "ada@example.org");
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(user->passwordHash.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(VerifyPassword(user->passwordHash, "correct horse"));
    EXPECT_FALSE(VerifyPassword(user->passwordHash, "correct horsE"));
}

TEST(ServerCommands, CodesReportsHelpAndMistakes) {
    const std::string dir = qx::test::TempFolder("server");
    EXPECT_EQ(Server({"--data-dir", dir, "add-code", "WELCOME", "1000", "0.25", "3"}).status, 0);
    // "lots" is no number, so the command ends with 2 and stores nothing; redeeming BAD below
    // confirms that.
    EXPECT_EQ(Server({"--data-dir", dir, "add-code", "BAD", "lots", "0"}).status, 2);
    Store store(OpenSqlite(dir + "/vexlor-server.sqlite3"));
    Reward reward;
    EXPECT_EQ(store.Redeem("WELCOME", reward), Store::RedeemResult::Done);
    EXPECT_EQ(reward.cash, 1000);
    EXPECT_EQ(reward.btc, 0.25);
    EXPECT_EQ(store.Redeem("BAD", reward), Store::RedeemResult::Unknown);

    ProgramRun reports = Server({"--data-dir", dir, "reports"});
    EXPECT_EQ(reports.status, 0);
    EXPECT_EQ(reports.out, "");

    ProgramRun help = Server({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--postgres"), std::string::npos);
    EXPECT_EQ(Server({"--port", "99999"}).status, 2);
    EXPECT_EQ(Server({"--frobnicate"}).status, 2);
    EXPECT_EQ(Server({"--data-dir", dir, "launch"}).status, 2);
}
