/*
 * Works on a drive's file list as a small store keyed by path, with capacity checked before
 * anything is added or rewritten. Add keeps paths distinct by renaming the newcomer, while Write
 * replaces the content of a file already at that path. Look-ups are linear and skip empty entries.
 */
#include "component/software/DriveFiles.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Format.h"

namespace qx::component::software {

std::int64_t DriveFiles::Usage(const FileList& files) {
    std::int64_t sum = 0;
    for (const auto& file : files) {
        if (file) sum += file->StorageSize();
    }
    return sum;
}

std::shared_ptr<File> DriveFiles::Find(const FileList& files, std::string_view path) {
    for (const auto& file : files) {
        if (file && file->path == path) return file;
    }
    return nullptr;
}

std::string DriveFiles::UniquePath(const FileList& files, std::string_view path) {
    if (!Contains(files, path)) return std::string(path);
    // One pass over the list, then each candidate costs a look-up: a drive full of numbered
    // copies stays quick.
    std::unordered_set<std::string_view> taken;
    taken.reserve(files.size());
    for (const auto& file : files) {
        if (file) taken.insert(file->path);
    }
    const std::string stem = File::NameWithoutExtension(path);
    const std::string ext = File::Extension(path);
    // Takes the lowest free number: if 1 and 2 are taken, it stops at 3.
    for (std::int64_t n = 1;; ++n) {
        std::string candidate = platform::Format("{0} ({1}){2}", stem, n, ext);
        if (!taken.contains(candidate)) return candidate;
    }
}

bool DriveFiles::Add(FileList& files, std::shared_ptr<File> file, std::int64_t capacity) {
    if (!file) return false;
    // A file that fills the drive exactly still fits: 90 used plus 10 passes for a capacity of
    // 100, and 11 is refused. The test precedes the renaming, so a refused file keeps its path.
    if (capacity < Usage(files) + file->StorageSize()) return false;
    file->path = UniquePath(files, file->path);
    files.push_back(std::move(file));
    return true;
}

std::shared_ptr<File> DriveFiles::Write(FileList& files, std::string_view path, std::string content, std::int64_t capacity) {
    if (std::shared_ptr<File> file = Find(files, path)) {
        // The old size is taken off before the new one is added: 90 used, 20 replaced by 25, gives
        // 95. If that exceeds the capacity, the old content stays.
        const std::int64_t after = Usage(files) - file->StorageSize() + File::Utf16Length(content);
        if (after <= capacity) file->content = std::move(content);
        return file;
    }
    auto file = std::make_shared<File>(std::string(path), std::move(content), false, 0);
    // If there is no room, the returned record is not part of the list.
    Add(files, file, capacity);
    return file;
}

bool DriveFiles::Delete(FileList& files, std::string_view path) {
    auto it = std::find_if(files.begin(), files.end(), [path](const auto& f) { return f && f->path == path; });
    if (it == files.end()) return false;
    files.erase(it);
    return true;
}

}  // namespace qx::component::software
