#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::platform {

enum class LogLevel { Debug, Info, Warning, Error };

// The program's one log: standard error and, once a file is opened, a log file in the data folder.
// Secrets never go through it.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Lines below this level are dropped everywhere (default Info).
    static void SetLevel(LogLevel level);
    // Lines at or above this level reach standard error (default Warning).
    static void SetConsoleLevel(LogLevel level);
    // Appends to this file from now on; an empty path closes it.
    static void OpenFile(const std::string& path);
    // An extra receiver of every line (tests record warnings with it); returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static const char* LevelName(LogLevel level);
};

// Records log lines while it lives; tests assert on what was logged.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;

private:
    int id_;
    std::vector<Line> lines_;
};

}  // namespace qx::platform
