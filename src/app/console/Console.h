#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qx::app {

// A command that cannot do what it says: the console prints "error: REASON".
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& reason) : std::runtime_error(reason) {}
};

class Console;

// One command line being run: its words and a way to print.
class CommandContext {
public:
    CommandContext(Console& console, std::vector<std::string> words, int lineNumber)
        : console_(console), words_(std::move(words)), lineNumber_(lineNumber) {}

    Console& console() const { return console_; }
    // Words after the command's own name (a two-word command such as "room new" takes both).
    const std::vector<std::string>& args() const { return words_; }
    std::size_t count() const { return words_.size(); }
    const std::string& Arg(std::size_t i) const;
    // Words from i to the end joined by single spaces (the TEXT of the console's language).
    std::string Rest(std::size_t i) const;
    double Number(std::size_t i) const;
    int Integer(std::size_t i) const;
    int lineNumber() const { return lineNumber_; }

    void Print(const std::string& line);
    // Prints each line of a multi-line text, leaving out empty lines.
    void PrintLines(const std::string& text);
    [[noreturn]] static void Fail(const std::string& reason) { throw CommandError(reason); }

private:
    Console& console_;
    std::vector<std::string> words_;
    int lineNumber_;
};

// What the console drives. The application provides it: headless, frames run as fast as they can;
// in the window they are drawn too.
class ConsoleHost {
public:
    virtual ~ConsoleHost() = default;
    // Runs the game for `seconds` of game time in frames of `frame` seconds.
    virtual void AdvanceGame(double seconds, double frame) = 0;
};

// The console language (docs/console.md): one command per line, quoted words, ${NAME}
// references, expect checks on the previous command's output.
class Console {
public:
    using Handler = std::function<void(CommandContext&)>;

    explicit Console(ConsoleHost& host);

    // name may be one word or two ("room new"); two-word names are tried first.
    void Register(const std::string& name, Handler handler, std::string usage = "");
    bool Has(const std::string& name) const;
    std::vector<std::string> CommandNames() const;

    struct Options {
        bool keepGoing = false;
        bool echoErrorsToStderr = false;
    };
    // Runs a whole script and returns the exit status: 0 ran through (or quit), 1 a failed expect,
    // 2 a failed command (at once, or at the end with keepGoing), or quit's own status.
    int RunScript(std::string_view text, const Options& options);
    int RunFile(const std::string& path, const Options& options);
    // One line as the in-game console takes it; returns false when the command failed.
    bool RunLine(const std::string& line);

    // Splits a line into words (quotes, escapes) and replaces ${NAME} references.
    std::vector<std::string> Tokenize(std::string_view line) const;

    // Item names given by "spawn … as NAME": the id each had when it was named.
    void SetName(const std::string& name, std::int32_t id) { names_[name] = id; }
    bool LookupName(const std::string& name, std::int32_t& id) const;
    const std::map<std::string, std::int32_t>& names() const { return names_; }

    ConsoleHost& host() const { return host_; }
    // Where printed lines go (standard output by default).
    void SetOutput(std::function<void(const std::string&)> out) { output_ = std::move(out); }
    void Print(const std::string& line);
    const std::vector<std::string>& lastOutput() const { return lastOutput_; }

    bool quitRequested() const { return quit_; }
    int quitStatus() const { return quitStatus_; }
    void RequestQuit(int status) {
        quit_ = true;
        quitStatus_ = status;
    }

private:
    struct Command {
        Handler handler;
        std::string usage;
    };
    enum class Outcome { Ok, Failed, ExpectFailed };
    Outcome Execute(const std::vector<std::string>& words, int lineNumber, std::string& error);
    bool RunExpect(const std::vector<std::string>& words, int lineNumber);

    ConsoleHost& host_;
    std::map<std::string, Command> commands_;
    std::map<std::string, std::int32_t> names_;
    std::function<void(const std::string&)> output_;
    std::vector<std::string> lastOutput_;     // of the last command that was not an expect
    std::vector<std::string>* capture_ = nullptr;
    bool lastFailed_ = false;
    std::string lastError_;
    bool quit_ = false;
    int quitStatus_ = 0;
};

}  // namespace qx::app
