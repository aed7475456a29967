#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "component/Hardware.h"
#include "component/software/DriveFiles.h"

namespace qx::component {

// A drive: the part that sits in a board's or case's drive or USB slot and holds a computer's
// files. This is the part boards and systems know it by (they list drives as Storage); the files,
// name, password, wear and uptime belong to the drive's own code and extend this class.
//
// The file operations keep the file system's rules (software::DriveFiles) against the drive's
// capacity; the system's file façade passes straight through to them.
class Storage : public Hardware {
public:
    software::FileList files;

    std::int64_t Usage() const { return software::DriveFiles::Usage(files); }
    bool TryGetFile(std::string_view path, std::shared_ptr<software::File>& file) const {
        file = software::DriveFiles::Find(files, path);
        return file != nullptr;
    }
    bool ContainsFile(std::string_view path) const { return software::DriveFiles::Contains(files, path); }
    bool AddFile(std::shared_ptr<software::File> file) { return software::DriveFiles::Add(files, std::move(file), capacity); }
    std::shared_ptr<software::File> Write(std::string_view path, std::string content) {
        return software::DriveFiles::Write(files, path, std::move(content), capacity);
    }
};

}  // namespace qx::component
