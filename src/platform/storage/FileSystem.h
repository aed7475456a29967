#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::platform {

using Bytes = std::vector<std::uint8_t>;

// Whole-file reads and writes. Files that hold the player's data are written with WriteAtomic.
class FileSystem {
public:
    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    static std::optional<std::string> ReadText(const std::string& path);
    static std::optional<Bytes> ReadBytes(const std::string& path);
    // Replaces the file as one step: a temporary file beside it is written, flushed to disk and
    // renamed over it, so a crash or a full disk leaves the old file or the new one, never half of
    // either. Returns false (and logs why) when it could not; the old file is then untouched.
    static bool WriteAtomic(const std::string& path, std::string_view contents);
    // As above, with the contents produced piece by piece by `produce`, which calls `write`.
    using Writer = std::function<bool(std::string_view)>;
    static bool WriteAtomicStream(const std::string& path, const std::function<bool(const Writer&)>& produce);
    // For files that are not the player's (logs, caches).
    static bool WritePlain(const std::string& path, std::string_view contents);
    static bool Delete(const std::string& path);
    static bool CreateDirectories(const std::string& path);
    // Regular files directly inside folder, names only, sorted; those ending with extension when given.
    static std::vector<std::string> ListFiles(const std::string& folder, std::string_view extension = {});
    // Seconds since the epoch of the last write, or nothing.
    static std::optional<std::int64_t> LastWriteTime(const std::string& path);
    // The same in nanoseconds, for ordering files written within one second.
    static std::optional<std::int64_t> LastWriteTimeNanoseconds(const std::string& path);
    static std::optional<std::uint64_t> FileSize(const std::string& path);
    static std::string FileName(const std::string& path);
    static std::string Join(const std::string& folder, const std::string& name);
    // Owner-only permissions (0600): for secrets.
    static bool RestrictToOwner(const std::string& path);
};

}  // namespace qx::platform
