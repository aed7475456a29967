/*
 * Takes the process from its argument list to an exit status. Parse turns the arguments into
 * Options, ServerMain opens the log and the store, and then either Serve runs until it is stopped
 * or Command carries out a single administration task. Both work on the same migrated Store. The
 * status is 0 for success, 1 when the work itself failed and 2 when the arguments were unusable.
 */
#include "ServerMain.h"

#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

#include "Secrets.h"
#include "Store.h"
#include "Text.h"
#include "WebService.h"
#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"

namespace qx::server {

using platform::FileSystem;
using platform::Log;

namespace {

// An empty `command` means serve, and an empty `postgres` means SQLite inside `dataDir`. Parse
// fills in `dataDir` on its normal way out, but not when it returns early for help.
struct Options {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string dataDir;
    std::string postgres;
    ServiceOptions service;
    std::vector<std::string> command;
};

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset. With neither variable, the folder is
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/vexlor-server";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/vexlor-server";
    return "vexlor-server-data";
}

template <class T>
bool ParseNumber(const std::string& s, T& out) {
    // The whole string has to be consumed: "80x" stops at the "x" and is refused. from_chars also
    // rejects an empty string, leading spaces, a leading "+" and values that do not fit in T.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Options and command words may be mixed in any order, and a repeated option overwrites its
// earlier value. On failure `error` is set and nothing is returned.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances the loop's own index, so the value is not looked at again as an argument. It is
        // taken as it stands, even when it begins with "--". `a` was bound before the step and
        // still names the option in the message.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Replaces the words collected so far and leaves the remaining arguments unread, so a
            // mistake after --help is not reported while one before it is.
            o.command = {"help"};
            return o;
        } else if (a == "--host") {
            if (!value(o.host)) return std::nullopt;
        } else if (a == "--port") {
            if (!value(v)) return std::nullopt;
            // Port 0 is let through, since it asks for a free port. The comma expression stores
            // the message first and then returns the empty optional.
            if (!ParseNumber(v, o.port) || o.port < 0 || o.port > 65535) return error = "bad port: " + v, std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--postgres") {
            if (!value(o.postgres)) return std::nullopt;
        } else if (a == "--threads") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.service.threads) || o.service.threads < 1 || o.service.threads > 1024)
                return error = "bad thread count: " + v, std::nullopt;
        } else if (a == "--max-upload-mb") {
            std::size_t mb = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, mb) || mb < 1 || mb > 4096) return error = "bad upload size: " + v, std::nullopt;
            // Megabytes to bytes: 100 becomes 104857600. The inflated limit is raised to at least
            // four times that, here 419430400, and is never lowered by this option.
            o.service.maxFileBytes = mb << 20;
            o.service.maxInflatedBytes = std::max(o.service.maxInflatedBytes, 4 * o.service.maxFileBytes);
        } else if (a == "--closed-registration") {
            o.service.registrationOpen = false;
        } else if (a.rfind("--", 0) == 0) {
            // Tests for a leading "--" only, so a word such as "-x" lands among the command words.
            error = "unknown option " + a;
            return std::nullopt;
        } else {
            o.command.push_back(a);
        }
    }
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    return o;
}

// One line from `in`, without echo when it is a terminal.
std::string ReadPassword(std::istream& in, std::ostream& out) {
    // A stream other than std::cin, or standard input from a pipe or file, is read without a
    // prompt and without touching the terminal settings.
    const bool terminal = &in == &std::cin && isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        out << "Password: " << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(in, line);
    if (terminal) {
        // Echo has to come back before returning, as the setting belongs to the terminal and would
        // outlast this process. The newline stands in for the user's Enter, which was not echoed.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        out << "\n";
    }
    // Lets input with CRLF line ends give the same password. At end of input the line stays empty,
    // and the callers' length check then refuses it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Runs for administration commands as well as for serving, so either can be the first to create
// the tables.
std::unique_ptr<Store> OpenStore(const Options& o) {
    std::unique_ptr<Database> db;
    if (!o.postgres.empty()) {
        db = OpenPostgres(o.postgres);
    } else {
        // ServerMain has tried this already and carried on without a log if it failed; for SQLite
        // the folder is essential, so here the failure is an error.
        if (!FileSystem::CreateDirectories(o.dataDir)) throw DatabaseError("cannot create the data folder " + o.dataDir);
        db = OpenSqlite(FileSystem::Join(o.dataDir, "vexlor-server.sqlite3"));
    }
    auto store = std::make_unique<Store>(std::move(db));
    store->Migrate();
    return store;
}

int Serve(const Options& o, Store& store, std::ostream& out, std::ostream& err) {
    // Signals are taken by one thread that stops the service; the others never see them.
    sigset_t signals;
    // Blocked before the service and the waiter exist, because a new thread inherits the mask of
    // the one that starts it. A thread started earlier with these signals unblocked could receive
    // them and end the process.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    WebService service(store, o.service);
    // The returned port is the one to announce, since it differs from o.port when that is 0.
    // Leaving on failure is simple here because the waiter has not been started yet.
    const int port = service.Bind(o.host, o.port);
    if (port < 0) {
        err << "vexlor-server: cannot listen on " << o.host << ":" << o.port << "\n";
        return 1;
    }
    Log::Info("vexlor-server listening on http://" + o.host + ":" + std::to_string(port) + " (" + store.database().name() + ")");
    // endl flushes, so a program reading this through a pipe gets the line while the server is
    // still running.
    out << "listening on http://" << o.host << ":" << port << std::endl;

    // Holds references to two locals of Serve, which is sound because the thread is joined before
    // they go out of scope.
    std::thread waiter([&signals, &service] {
        int number = 0;
        sigwait(&signals, &number);
        service.Stop();
    });
    service.Run();
    // If a signal caused the stop, the waiter has already left sigwait and this extra SIGTERM
    // stays blocked in it. The thread is not yet joined, so its handle is valid in both cases.
    // Without this call, join would hang after a service that ended without a signal.
    pthread_kill(waiter.native_handle(), SIGTERM);  // wakes it when the service ended by itself
    waiter.join();
    Log::Info("vexlor-server stopped");
    return 0;
}

// Needs a non-empty o.command, which ServerMain ensures; c[0] and the subtraction in `arity`
// depend on it.
int Command(const Options& o, Store& store, std::istream& in, std::ostream& out, std::ostream& err) {
    const auto& c = o.command;
    const std::string& name = c[0];
    // Counts the words after the name: "add-code X 5 0.1" has four words and three arguments.
    auto arity = [&](std::size_t min, std::size_t max) {
        if (c.size() - 1 < min || c.size() - 1 > max) {
            err << "vexlor-server: wrong number of arguments for " << name << "\n" << Usage();
            return false;
        }
        return true;
    };
    if (name == "add-user") {
        if (!arity(2, 2)) return 2;
        // The name and address are checked before the password is asked for, so a typing mistake
        // there costs no prompt.
        if (!IsValidUsername(c[1])) return err << "vexlor-server: a user name has 3 to 32 letters, digits, '_', '-' or '.'\n", 2;
        if (!IsValidEmail(c[2])) return err << "vexlor-server: not an e-mail address: " << c[2] << "\n", 2;
        const std::string password = ReadPassword(in, out);
        if (password.size() < 8) return err << "vexlor-server: a password has at least 8 characters\n", 2;
        auto id = store.AddUser(c[1], c[2], HashPassword(password), UtcNow());
        if (!id) return err << "vexlor-server: the user name " << c[1] << " is taken\n", 1;
        out << "added user " << c[1] << " (id " << *id << ")\n";
        return 0;
    }
    if (name == "set-password") {
        if (!arity(1, 1)) return 2;
        const std::string password = ReadPassword(in, out);
        if (password.size() < 8) return err << "vexlor-server: a password has at least 8 characters\n", 2;
        // The password is hashed before it is known whether the user exists, because SetPassword
        // itself is what reports an unknown name.
        if (!store.SetPassword(c[1], HashPassword(password))) return err << "vexlor-server: no user " << c[1] << "\n", 1;
        out << "changed the password of " << c[1] << "; their sign-ins have ended\n";
        return 0;
    }
    if (name == "remove-user") {
        if (!arity(1, 1)) return 2;
        if (!store.RemoveUser(c[1])) return err << "vexlor-server: no user " << c[1] << "\n", 1;
        out << "removed user " << c[1] << "; their uploads stay, without an author\n";
        return 0;
    }
    if (name == "revoke-tokens") {
        if (!arity(1, 1)) return 2;
        // RevokeTokens takes an id, so the name is looked up first; this also separates an unknown
        // user from one with no sign-ins to end.
        auto user = store.FindUser(c[1]);
        if (!user) return err << "vexlor-server: no user " << c[1] << "\n", 1;
        out << "ended " << store.RevokeTokens(user->id) << " sign-ins of " << c[1] << "\n";
        return 0;
    }
    if (name == "set-avatar") {
        if (!arity(2, 2)) return 2;
        auto user = store.FindUser(c[1]);
        if (!user) return err << "vexlor-server: no user " << c[1] << "\n", 1;
        auto bytes = FileSystem::ReadBytes(c[2]);
        // The limit is 1048576 bytes. An unreadable file and one that is too big share the same
        // message.
        if (!bytes || bytes->size() > (1u << 20)) return err << "vexlor-server: cannot read " << c[2] << " (at most 1 MB)\n", 1;
        store.SetAvatar(user->id, std::string(bytes->begin(), bytes->end()));
        out << "set the avatar of " << c[1] << "\n";
        return 0;
    }
    if (name == "add-code") {
        if (!arity(3, 4)) return 2;
        std::int64_t cash = 0, maxUses = 0;
        double btc = 0;
        char* end = nullptr;
        btc = std::strtod(c[3].c_str(), &end);
        // strtod stops at the first character it cannot use, so "0.5x" leaves `end` short of the
        // end of the string and is refused. CASH must be a whole number: "1.5" fails in
        // ParseNumber. c.size() is 5 when MAX_USES was given; otherwise maxUses stays 0 and the
        // confirmation mentions no uses.
        if (!ParseNumber(c[2], cash) || end != c[3].c_str() + c[3].size() || (c.size() == 5 && !ParseNumber(c[4], maxUses)) ||
            maxUses < 0 || c[1].empty() || !IsCleanText(c[1], false))
            return err << "vexlor-server: usage: add-code CODE CASH BTC [MAX_USES]\n", 2;
        store.AddCode(c[1], cash, btc, maxUses);
        out << "code " << c[1] << ": " << cash << " cash, " << btc << " btc"
            << (maxUses > 0 ? ", " + std::to_string(maxUses) + " uses" : std::string()) << "\n";
        return 0;
    }
    if (name == "reports") {
        if (!arity(0, 0)) return 2;
        for (const Report& r : store.Reports()) {
            // A report whose reporter id is empty is still listed, with "(gone)" in its place.
            out << "#" << r.id << " " << r.createdAt << " entry " << r.entryId << " \"" << r.entryTitle << "\" by user "
                << (r.reporterId ? std::to_string(*r.reporterId) : std::string("(gone)")) << ": " << r.reason << "\n";
        }
        return 0;
    }
    err << "vexlor-server: unknown command " << name << "\n" << Usage();
    return 2;
}

}  // namespace

// The defaults quoted here are plain text, so a change to the host or port in Options has to be
// repeated by hand.
std::string Usage() {
    return "usage: vexlor-server [options]                   serve the game's web service\n"
           "       vexlor-server [options] add-user NAME EMAIL   add an account (password on standard input)\n"
           "       vexlor-server [options] set-password NAME     change a password (on standard input)\n"
           "       vexlor-server [options] remove-user NAME      remove an account (uploads stay)\n"
           "       vexlor-server [options] revoke-tokens NAME    end every sign-in of an account\n"
           "       vexlor-server [options] set-avatar NAME FILE  set an account's picture (PNG or JPEG)\n"
           "       vexlor-server [options] add-code CODE CASH BTC [MAX_USES]   add or change a giveaway code\n"
           "       vexlor-server [options] reports               list the reports to review\n"
           "options:\n"
           "  --host ADDRESS        address to listen on (default 127.0.0.1)\n"
           "  --port N              port to listen on (default 8080; 0 picks a free one)\n"
           "  --data-dir DIR        where the SQLite database and the log live\n"
           "                        (default $XDG_DATA_HOME/vexlor-server)\n"
           "  --postgres CONNINFO   use PostgreSQL instead, e.g. \"host=/run/postgresql dbname=vexlor\";\n"
           "                        several servers may share one database\n"
           "  --threads N           request threads (default 16)\n"
           "  --max-upload-mb N     largest compressed save accepted (default 16)\n"
           "  --closed-registration refuse POST /user/register (accounts only through add-user)\n"
           "  --help                this text\n";
}

int ServerMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string error;
    auto options = Parse(args, error);
    if (!options) {
        err << "vexlor-server: " << error << "\n" << Usage();
        return 2;
    }
    // Answered before anything touches the disk, so asking for help creates neither a data folder
    // nor a log.
    if (!options->command.empty() && options->command[0] == "help") {
        out << Usage();
        return 0;
    }
    // The log is opened before the store so that a failure to open the database is logged too. A
    // folder that cannot be created is tolerated here, since a server on PostgreSQL does not keep
    // its data there.
    if (FileSystem::CreateDirectories(options->dataDir)) Log::OpenFile(FileSystem::Join(options->dataDir, "vexlor-server.log"));
    try {
        auto store = OpenStore(*options);
        int rc = options->command.empty() ? Serve(*options, *store, out, err) : Command(*options, *store, in, out, err);
        Log::OpenFile("");
        return rc;
    } catch (const std::exception& e) {
        // Exceptions from opening the store, from serving and from commands meet here, and go both
        // to the log and to `err`.
        Log::Error(std::string("vexlor-server: ") + e.what());
        err << "vexlor-server: " << e.what() << "\n";
        Log::OpenFile("");
        return 1;
    }
}

}  // namespace qx::server
