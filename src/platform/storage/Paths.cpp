/*
 * Works out the data and assets folders once, on first request, and remembers them in a
 * mutex-guarded state that the setters can replace. The save folder and log file are derived from
 * the data folder at each call, so they follow a change.
 */
#include "platform/storage/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/storage/FileSystem.h"

namespace qx::platform {
namespace fs = std::filesystem;

namespace {

struct PathState {
    std::mutex mutex;
    std::string data;
    std::string assets;
};

PathState& State() {
    static PathState state;
    return state;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string DefaultDataFolder() {
    if (auto v = Env("VEXLOR_DATA_DIR"); !v.empty()) return v;
    if (auto v = Env("XDG_DATA_HOME"); !v.empty()) return v + "/vexlor";
    if (auto v = Env("HOME"); !v.empty()) return v + "/.local/share/vexlor";
    return "./vexlor-data";
}

std::string DefaultAssetsFolder() {
    if (auto v = Env("VEXLOR_ASSETS_DIR"); !v.empty()) return v;
    std::string program = Paths::ProgramFolder();
    if (!program.empty()) {
        // For a program in /opt/bin the first candidate is /opt/bin/../share/vexlor/assets,
        // returned as /opt/share/vexlor/assets.
        for (const char* rel : {"/../share/vexlor/assets", "/assets"}) {
            std::string candidate = program + rel;
            if (FileSystem::IsDirectory(candidate)) return fs::weakly_canonical(candidate).string();
        }
    }
    return VEXLOR_SOURCE_ASSETS;
}

}  // namespace

std::string Paths::DataFolder() {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    // Empty means not decided, so setting an empty folder brings the default back on the next
    // request.
    if (s.data.empty()) {
        s.data = DefaultDataFolder();
        FileSystem::CreateDirectories(s.data);
    }
    return s.data;
}

void Paths::SetDataFolder(std::string folder) {
    // Done before taking the lock, so other threads do not wait on the disk.
    FileSystem::CreateDirectories(folder);
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    s.data = std::move(folder);
}

std::string Paths::AssetsFolder() {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.assets.empty()) s.assets = DefaultAssetsFolder();
    return s.assets;
}

void Paths::SetAssetsFolder(std::string folder) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    s.assets = std::move(folder);
}

std::string Paths::SaveFolder() {
    // DataFolder takes the lock itself, and the mutex is not recursive, so this must not run with
    // it held.
    std::string folder = DataFolder() + "/saves";
    FileSystem::CreateDirectories(folder);
    return folder;
}

std::string Paths::LogFile() { return DataFolder() + "/vexlor.log"; }

std::string Paths::ProgramFolder() {
    char buffer[4096];
    // readlink adds no terminator; one byte is kept back for the zero written below.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    buffer[n] = 0;
    return fs::path(buffer).parent_path().string();
}

}  // namespace qx::platform
