/*
 * Wraps file access so that failures come back as false or an empty optional, using error codes,
 * streams and POSIX calls. The atomic writes share one path: WriteAtomic passes its contents as a
 * single piece to WriteAtomicStream, which fills a temporary file, flushes it, renames it over the
 * target and then syncs the folder. That order is what keeps the target whole if the process or
 * machine stops midway.
 */
#include "platform/storage/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace qx::platform {
namespace fs = std::filesystem;

namespace {

// write may accept only part of the data: if 6 of 10 bytes go through, the loop continues with the
// last 4. An interrupted call is repeated; on other errors errno is left for the caller to report.
bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string ParentOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "a.txt" has an empty parent, which could not be opened for syncing.
    return parent.empty() ? std::string(".") : parent.string();
}

// Makes the rename itself durable. It is best effort: by now the new file is in place, so a
// failure is not reported.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool FileSystem::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileSystem::IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<Bytes> FileSystem::ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A directory can be opened as a stream on Linux, so it has to be ruled out separately.
    if (!in || IsDirectory(path)) return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // A source that cannot seek reports -1 here.
    if (size < 0) return std::nullopt;
    in.seekg(0, std::ios::beg);
    Bytes out(static_cast<std::size_t>(size));
    // A file that shrank since it was measured gives nothing instead of a partly filled buffer; an
    // empty file gives an empty vector.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) return std::nullopt;
    return out;
}

std::optional<std::string> FileSystem::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in || IsDirectory(path)) return std::nullopt;
    // Reads to the end without asking for a size, so files that report zero, as those under /proc
    // do, still work. The extra parentheses keep this from being parsed as a function declaration.
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return out;
}

bool FileSystem::WriteAtomic(const std::string& path, std::string_view contents) {
    return WriteAtomicStream(path, [&](const Writer& write) { return write(contents); });
}

// The producer must return false when a write fails, as its result decides whether the temporary
// file replaces the target.
bool FileSystem::WriteAtomicStream(const std::string& path, const std::function<bool(const Writer&)>& produce) {
    const std::string folder = ParentOf(path);
    char suffix[32];
    // The process id keeps two processes (or a forked child) from picking the same name.
    std::snprintf(suffix, sizeof suffix, ".tmp%d-%08x", static_cast<int>(::getpid()), static_cast<unsigned>(Random::Shared().NextU64()));
    // Placed beside the target because rename cannot cross file systems.
    const std::string temp = path + suffix;
    // O_EXCL refuses a name that already exists, so another writer's temporary file is not reused.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("cannot write '" + path + "': " + std::strerror(errno));
        return false;
    }
    // Keep the old file's permissions (a secret stays owner-only).
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    bool ok = produce([fd](std::string_view piece) { return WriteAll(fd, piece); });
    // Saved at once, since later calls, including the unlink below, may change errno.
    int writeErrno = errno;
    // Must come before the rename, or a crash could leave the new name pointing at contents that
    // never reached the disk.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        writeErrno = errno;
    }
    // Closes even after a failure; a late error counts only if nothing failed earlier, so the
    // first cause is logged.
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeErrno = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        writeErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("cannot write '" + path + "': " + std::strerror(writeErrno));
        return false;
    }
    SyncFolder(folder);
    return true;
}

// Truncates in place, so a failure can leave the file empty or cut short.
bool FileSystem::WritePlain(const std::string& path, std::string_view contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return static_cast<bool>(out);
}

// False both when there was nothing to delete and when deleting failed; an empty folder is removed
// too.
bool FileSystem::Delete(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool FileSystem::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Checks the outcome, because create_directories returns false for a folder that already
    // exists.
    return IsDirectory(path);
}

std::vector<std::string> FileSystem::ListFiles(const std::string& folder, std::string_view extension) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        // The length test comes first so the subtraction cannot wrap: for "a.json" and ".json" the
        // comparison starts at 6 - 5 = 1.
        if (!extension.empty() &&
            (name.size() < extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension) != 0))
            continue;
        out.push_back(std::move(name));
    }
    // Directory iteration has no defined order.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::int64_t> FileSystem::LastWriteTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::int64_t>(st.st_mtime);
}

std::optional<std::int64_t> FileSystem::LastWriteTimeNanoseconds(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    // Widened before multiplying; 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(st.st_mtim.tv_nsec);
}

std::optional<std::uint64_t> FileSystem::FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::string FileSystem::FileName(const std::string& path) { return fs::path(path).filename().string(); }

// An absolute name replaces the folder entirely, as path's / operator does.
std::string FileSystem::Join(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

bool FileSystem::RestrictToOwner(const std::string& path) { return ::chmod(path.c_str(), 0600) == 0; }

}  // namespace qx::platform
