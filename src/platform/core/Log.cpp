/*
 * Keeps one log state for the whole process and sends each accepted line to standard error, an
 * optional file and the registered sinks. Write filters and prints under the mutex, then calls a
 * copy of the sink list after releasing it. The setters and the sink functions take the same
 * mutex. LogRecorder is a sink tied to an object's lifetime that collects lines for later queries.
 */
#include "platform/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

namespace qx::platform {
namespace {

struct LogState {
    std::mutex mutex;  // the server logs from request threads
    LogLevel level = LogLevel::Info;
    LogLevel consoleLevel = LogLevel::Warning;
    std::FILE* file = nullptr;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSink = 1;
};

LogState& State() {
    // Built on first use, so other source files can log during their static initialisation.
    static LogState state;
    return state;
}

std::string Timestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    return buffer;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::vector<std::pair<int, Sink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        // This test comes first, so a console level below the main level lets no extra lines
        // through.
        if (level < s.level) return;
        if (level >= s.consoleLevel) {
            // A string_view need not end in a zero byte, so the precision bounds what is printed.
            std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
        }
        if (s.file) {
            std::fprintf(s.file, "%s %s: %.*s\n", Timestamp().c_str(), LevelName(level),
                         static_cast<int>(message.size()), message.data());
            // Flushing hands each line to the system at once, so it survives a crash of the
            // program.
            std::fflush(s.file);
        }
        if (s.sinks.empty()) return;
        sinks = s.sinks;
    }
    // Outside the lock, so a sink may log or remove itself.
    for (auto& [id, sink] : sinks) sink(level, message);
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // If the file can't be opened the pointer is null, and Write skips file output.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not reused, so an old id can't remove a newer sink.
    int id = s.nextSink++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

// The sink keeps this object's address, so the recorder must stay in place while registered.
LogRecorder::LogRecorder()
    : id_(Log::AddSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); })) {}

LogRecorder::~LogRecorder() { Log::RemoveSink(id_); }

int LogRecorder::Count(LogLevel level) const {
    int n = 0;
    for (const Line& line : lines_) n += line.level == level;
    return n;
}

bool LogRecorder::Contains(std::string_view fragment) const {
    for (const Line& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace qx::platform
