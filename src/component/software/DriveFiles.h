#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "component/software/File.h"

namespace qx::component::software {

// A drive's files in their order (the order of the desktop icons). Entries are shared so that
// icons, dialogs and apps can hold the very record the drive lists and change it in place; a
// record taken out of the list lives on, detached, for whoever still holds it.
using FileList = std::vector<std::shared_ptr<File>>;

// The rules one drive's file list keeps, shared by the drive and the system's file façade so
// that both agree: lookups act on the first match from the start, a file that does not fit is
// refused, and an added file whose path is taken gets a numbered name. Sizes are the file
// system's unit (one per UTF-16 code unit of content); sums are 64-bit so that no list of files,
// whatever a save claims their sizes to be, can overflow them.
class DriveFiles {
public:
    static std::int64_t Usage(const FileList& files);
    static std::shared_ptr<File> Find(const FileList& files, std::string_view path);
    static bool Contains(const FileList& files, std::string_view path) { return Find(files, path) != nullptr; }

    // Appends the file unless usage plus its size would exceed the capacity. The capacity test
    // comes first: a file that does not fit is refused under its own name. A taken path is
    // changed by UniquePath before the file joins the list.
    static bool Add(FileList& files, std::shared_ptr<File> file, std::int64_t capacity);
    // Create-or-replace. An existing file takes the new content only when the drive still fits
    // it (usage − its size + the new length ≤ capacity). Otherwise a new visible file of size 0 is
    // added as by Add. Returns the file either way, even one that was not stored (then detached).
    static std::shared_ptr<File> Write(FileList& files, std::string_view path, std::string content, std::int64_t capacity);
    // Removes the first file of that path; false when there is none.
    static bool Delete(FileList& files, std::string_view path);

    // The path itself when no file has it, else the first free "{stem} ({n}){ext}" for n = 1, 2,
    // …, where stem and ext split the whole path at its last "." (so a second Disk.old/notes is
    // Disk (1).old/notes, and a second System/user is System/user (1)).
    static std::string UniquePath(const FileList& files, std::string_view path);
};

}  // namespace qx::component::software
