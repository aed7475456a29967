#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qx::component {
class Storage;
}
namespace qx::component::software {
class File;
}

namespace qx::component::software::os {

class ComputerSystem;

// The running system's file façade: the firmware, the installer, the operating system, its
// dialogs and the apps reach the drives through it, naming a drive by its index in the system's
// AllStorage (0 is the boot drive). Each call passes straight through to the drive's own file
// operations, so the drive and the façade keep one set of rules.
//
// (Not the file-manager app: that one lives in software, this one in software::os.)
//
// An index outside AllStorage, or a drive that no longer exists, is treated as an empty drive
// with no room: lookups find nothing, Create refuses, Write hands back a detached file.
class FileManager {
public:
    explicit FileManager(ComputerSystem& system) : cs(&system) {}

    ComputerSystem* cs;  // the system that owns this façade

    // Adds the file at the end of the drive; false (nothing added) when it does not fit. A taken
    // path is changed to a numbered one first.
    bool Create(int storage, std::shared_ptr<File> file);
    // Replaces the content of the file of that path when it still fits, or adds a new visible
    // file. Returns the file in every case, even when nothing was stored.
    std::shared_ptr<File> Write(int storage, std::string_view path, std::string content);
    void Delete(int storage, std::string_view path);
    bool Exists(int storage, std::string_view path) const;
    bool TryGetFile(int storage, std::string_view path, std::shared_ptr<File>& file) const;

    // The drive at that index, or null.
    component::Storage* Drive(int storage) const;
};

}  // namespace qx::component::software::os
