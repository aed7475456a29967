/*
 * Runs the console language: a line is split into words by Tokenize, then goes to Execute as a
 * command or to RunExpect as a check. Execute records what the command printed and whether it
 * failed, and the expects that follow read that record without changing it, so several can check
 * one command. RunScript adds the rules for stopping and the exit status, while RunLine reports
 * just success or failure. Commands must be registered before a line uses them.
 */
#include "app/console/Console.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/core/Format.h"
#include "platform/storage/FileSystem.h"

namespace qx::app {
namespace {

// The loop runs while start <= size, so text ending in a newline yields a last empty line:
// "a\nb\n" gives "a", "b" and "". Callers drop empty lines themselves. Keeping them here lets
// RunScript derive line numbers from the index. A trailing '\r' is removed, so Windows line ends
// work.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool Skipped(const std::string& line) {
    std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

// Needs a blank or the line's end after the word, so "expect-errors" does not pass for
// "expect-error".
bool StartsWithWord(const std::string& line, std::string_view word) {
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    return line.compare(first, word.size(), word) == 0 &&
           (first + word.size() == line.size() || line[first + word.size()] == ' ' || line[first + word.size()] == '\t');
}

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    out = std::strtod(begin, &end);
    // The whole text must be consumed, so "12x" is refused, and so are "inf", "nan" and values too
    // large for a double. On failure out may already have been overwritten.
    return end == begin + text.size() && std::isfinite(out);
}

}  // namespace

const std::string& CommandContext::Arg(std::size_t i) const {
    // The message counts from 1: a missing Arg(0) is reported as argument 1.
    if (i >= words_.size()) Fail("missing argument " + std::to_string(i + 1));
    return words_[i];
}

std::string CommandContext::Rest(std::size_t i) const {
    std::string out;
    for (std::size_t k = i; k < words_.size(); ++k) {
        if (k > i) out += ' ';
        out += words_[k];
    }
    return out;
}

double CommandContext::Number(std::size_t i) const {
    double v;
    if (!ParseNumber(Arg(i), v)) Fail("'" + Arg(i) + "' is not a number");
    return v;
}

int CommandContext::Integer(std::size_t i) const {
    const std::string& s = Arg(i);
    int v = 0;
    // from_chars takes neither a leading '+' nor blanks, and a value beyond int's range sets ec,
    // so all of these fail as not a whole number.
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) Fail("'" + s + "' is not a whole number");
    return v;
}

void CommandContext::Print(const std::string& line) { console_.Print(line); }

void CommandContext::PrintLines(const std::string& text) {
    for (const std::string& line : SplitLines(text)) {
        if (!line.empty()) Print(line);
    }
}

Console::Console(ConsoleHost& host) : host_(host) {
    output_ = [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        // Flushing after each line keeps standard output in step with the messages written to
        // stderr.
        std::fflush(stdout);
    };
}

void Console::Register(const std::string& name, Handler handler, std::string usage) {
    // Registering a name again replaces the earlier handler and usage.
    commands_[name] = Command{std::move(handler), std::move(usage)};
}

bool Console::Has(const std::string& name) const { return commands_.count(name) > 0; }

std::vector<std::string> Console::CommandNames() const {
    std::vector<std::string> out;
    // The map is ordered, so the list comes out sorted by command name, whatever the order of
    // registration.
    for (const auto& [name, c] : commands_) out.push_back(c.usage.empty() ? name : c.usage);
    return out;
}

bool Console::LookupName(const std::string& name, std::int32_t& id) const {
    auto it = names_.find(name);
    if (it == names_.end()) return false;
    id = it->second;
    return true;
}

void Console::Print(const std::string& line) {
    // capture_ is set only while Execute runs a command; lines printed at other times are shown
    // but not recorded for the expects.
    if (capture_) capture_->push_back(line);
    output_(line);
}

// A quote opens a quoted word only at the word's start: a"b c" gives the two words a"b and c". An
// empty pair of quotes still yields a word, an empty one.
std::vector<std::string> Console::Tokenize(std::string_view line) const {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i];
                // A backslash escapes only a quote or another backslash; before any other
                // character it stays in the word, so \n remains two characters.
                if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word += line[i + 1];
                    i += 2;
                    continue;
                }
                if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                word += c;
                ++i;
            }
            if (!closed) throw CommandError("a quote is not closed");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        // ${NAME}: the id the object had when it was named, in eight upper-case hex digits.
        std::size_t at;
        std::size_t from = 0;
        // References are replaced in quoted words as well. A "${" without a closing brace is left
        // as it stands, while an unknown name is an error.
        while ((at = word.find("${", from)) != std::string::npos) {
            std::size_t close = word.find('}', at);
            if (close == std::string::npos) break;
            std::string name = word.substr(at + 2, close - at - 2);
            std::int32_t id;
            if (!LookupName(name, id)) throw CommandError("unknown name " + name);
            std::string hex = platform::Format("{0:X8}", id);
            word.replace(at, close - at + 1, hex);
            // The search resumes behind the inserted digits, so a word may hold several
            // references: with A named as id 255, "x${A}y" becomes "x000000FFy".
            from = at + hex.size();
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Expects at least one word; callers ensure this by leaving out skipped lines. The record of the
// previous command is cleared first, so even an unknown command replaces it.
Console::Outcome Console::Execute(const std::vector<std::string>& words, int lineNumber, std::string& error) {
    lastOutput_.clear();
    lastFailed_ = false;
    lastError_.clear();
    capture_ = &lastOutput_;
    // Resets capture_ on every way out, so later prints do not end up in this command's record.
    struct Release {
        std::vector<std::string>*& c;
        ~Release() { c = nullptr; }
    } release{capture_};

    const Command* command = nullptr;
    std::size_t skip = 1;
    if (words.size() >= 2) {
        // For "room new x" the key "room new" is tried first; if it is registered, both words are
        // dropped and the handler sees just "x". Otherwise "room" is looked up and gets "new x".
        auto it = commands_.find(words[0] + " " + words[1]);
        if (it != commands_.end()) {
            command = &it->second;
            skip = 2;
        }
    }
    if (!command) {
        auto it = commands_.find(words[0]);
        if (it != commands_.end()) command = &it->second;
    }
    try {
        if (!command) throw CommandError("unknown command " + words[0]);
        CommandContext context(*this, std::vector<std::string>(words.begin() + static_cast<std::ptrdiff_t>(skip), words.end()),
                               lineNumber);
        command->handler(context);
        return Outcome::Ok;
    } catch (const std::exception& e) {
        error = e.what();
        Print("error: " + error);
        lastFailed_ = true;
        lastError_ = error;
        return Outcome::Failed;
    }
}

// Returns false when a check does not hold and throws CommandError when the check itself is badly
// written; RunScript turns these into statuses 1 and 2.
bool Console::RunExpect(const std::vector<std::string>& words, int lineNumber) {
    const std::string& kind = words[0];
    std::string text;
    // Rejoins the words with single spaces, so unquoted runs of blanks collapse; quote the text to
    // match them exactly.
    for (std::size_t k = 1; k < words.size(); ++k) {
        if (k > 1) text += ' ';
        text += words[k];
    }
    const std::vector<std::string>& out = lastOutput_;
    bool ok = false;
    std::string wanted;
    if (kind == "expect") {
        ok = !out.empty() && out.back() == text;
        wanted = "\"" + text + "\" as the last line";
    } else if (kind == "expect-line") {
        for (const auto& l : out) ok = ok || l == text;
        wanted = "a line \"" + text + "\"";
    } else if (kind == "expect-contains") {
        for (const auto& l : out) ok = ok || l.find(text) != std::string::npos;
        wanted = "a line containing \"" + text + "\"";
    } else if (kind == "expect-not-contains") {
        // Starts true, so a command that printed nothing passes this check, while "expect" and
        // "expect-contains" fail on empty output.
        ok = true;
        for (const auto& l : out) ok = ok && l.find(text) == std::string::npos;
        wanted = "no line containing \"" + text + "\"";
    } else if (kind == "expect-count") {
        double n;
        if (words.size() != 2 || !ParseNumber(words[1], n)) throw CommandError("expect-count takes one number");
        ok = static_cast<double>(out.size()) == n;
        wanted = words[1] + " lines";
    } else if (kind == "expect-number") {
        if (words.size() < 3 || words.size() > 4) throw CommandError("expect-number takes OP NUMBER [~TOLERANCE]");
        const std::string& op = words[1];
        double target, tolerance = 0.001, value;
        if (!ParseNumber(words[2], target)) throw CommandError("'" + words[2] + "' is not a number");
        if (words.size() == 4) {
            if (words[3].empty() || words[3][0] != '~' || !ParseNumber(words[3].substr(1), tolerance))
                throw CommandError("the tolerance is written ~NUMBER");
        }
        wanted = "a number " + op + " " + words[2] + (words.size() == 4 ? " " + words[3] : "");
        if (!out.empty() && ParseNumber(out.back(), value)) {
            // The tolerance applies to == and != alone; the ordering comparisons are exact. With
            // the default 0.001, a last line of 10.0005 equals 10, since it is off by 0.0005.
            if (op == "==") ok = std::fabs(value - target) <= tolerance;
            else if (op == "!=") ok = std::fabs(value - target) > tolerance;
            else if (op == "<") ok = value < target;
            else if (op == "<=") ok = value <= target;
            else if (op == ">") ok = value > target;
            else if (op == ">=") ok = value >= target;
            else throw CommandError("unknown comparison " + op);
        }
    } else if (kind == "expect-error") {
        // Without a text any failure will do; with one, the reason must contain it.
        ok = lastFailed_ && (text.empty() || lastError_.find(text) != std::string::npos);
        wanted = text.empty() ? "an error" : "an error with \"" + text + "\"";
    } else {
        throw CommandError("unknown command " + kind);
    }
    if (ok) return true;
    output_("expect failed (line " + std::to_string(lineNumber) + "): wanted " + wanted + "; saw:");
    for (const auto& l : out) output_(l);
    return false;
}

int Console::RunScript(std::string_view text, const Options& options) {
    std::vector<std::string> lines = SplitLines(text);
    bool anyError = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (Skipped(line)) continue;
        const int lineNumber = static_cast<int>(i + 1);
        std::vector<std::string> words;
        std::string error;
        Outcome outcome = Outcome::Ok;
        try {
            words = Tokenize(line);
        } catch (const CommandError& e) {
            lastOutput_.clear();
            error = e.what();
            Print("error: " + error);
            // Execute never ran, so capture_ is null and Print recorded nothing. The line is added
            // by hand to leave the same record as a failed command, which lets expect-error check
            // a bad quote or an unknown name.
            lastOutput_.push_back("error: " + error);
            lastFailed_ = true;
            lastError_ = error;
            outcome = Outcome::Failed;
        }
        // Skipped lines are gone, so words[0] exists. Any first word that begins with "expect" is
        // taken as a check, so a command registered under such a name would never be reached here.
        if (outcome == Outcome::Ok && words[0].rfind("expect", 0) == 0) {
            bool ok;
            try {
                ok = RunExpect(words, lineNumber);
            } catch (const CommandError& e) {
                output_("error: " + std::string(e.what()));
                return 2;
            }
            // A failed check ends the script at once, even with keepGoing, which covers only
            // failed commands.
            if (!ok) return 1;
            continue;
        }
        if (outcome == Outcome::Ok) outcome = Execute(words, lineNumber, error);
        if (outcome == Outcome::Failed) {
            if (options.echoErrorsToStderr) std::fprintf(stderr, "line %d: error: %s\n", lineNumber, error.c_str());
            std::size_t next = i + 1;
            while (next < lines.size() && Skipped(lines[next])) ++next;
            // Looks ahead past blank lines and comments: a failure followed by expect-error is a
            // wanted one and does not stop the script. That line then runs as usual, and a reason
            // that does not match ends the script with status 1.
            bool handled = next < lines.size() && StartsWithWord(lines[next], "expect-error");
            if (!handled) {
                if (!options.keepGoing) return 2;
                anyError = true;
            }
        }
        // Tested after the command has returned, so quit ends the script before the next line, and
        // its status wins over errors passed by with keepGoing.
        if (quit_) return quitStatus_;
    }
    return anyError ? 2 : 0;
}

int Console::RunFile(const std::string& path, const Options& options) {
    auto text = platform::FileSystem::ReadText(path);
    if (!text) {
        std::fprintf(stderr, "vexlor: cannot read script '%s'\n", path.c_str());
        // Status 3 sets an unreadable script apart from the statuses for failed checks and
        // commands.
        return 3;
    }
    return RunScript(*text, options);
}

bool Console::RunLine(const std::string& line) {
    // A blank line or comment counts as success and leaves the last command's record as it was.
    if (Skipped(line)) return true;
    std::vector<std::string> words;
    try {
        words = Tokenize(line);
    } catch (const CommandError& e) {
        Print(std::string("error: ") + e.what());
        return false;
    }
    if (words[0].rfind("expect", 0) == 0) {
        try {
            return RunExpect(words, 0);
        } catch (const CommandError& e) {
            Print(std::string("error: ") + e.what());
            return false;
        }
    }
    std::string error;
    return Execute(words, 0, error) == Outcome::Ok;
}

}  // namespace qx::app
