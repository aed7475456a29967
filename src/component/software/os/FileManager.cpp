/*
 * Forwards file operations to a drive named by its index. The drive is looked up anew on each
 * call, so nothing here goes stale when drives come and go. Drive turns a bad index or a destroyed
 * drive into null, and each operation chooses its own answer to that.
 */
#include "component/software/os/FileManager.h"

#include "component/Storage.h"
#include "component/software/DriveFiles.h"
#include "component/software/os/ComputerSystem.h"

namespace qx::component::software::os {

component::Storage* FileManager::Drive(int storage) const {
    const auto& all = cs->AllStorage();
    // With two drives, 0 and 1 pass while -1 and 2 give null. The negative test must precede the
    // cast, which would make -1 a huge index.
    if (storage < 0 || storage >= static_cast<int>(all.size())) return nullptr;
    return all[static_cast<std::size_t>(storage)].get();
}

bool FileManager::Create(int storage, std::shared_ptr<File> file) {
    component::Storage* drive = Drive(storage);
    return drive && drive->AddFile(std::move(file));
}

std::shared_ptr<File> FileManager::Write(int storage, std::string_view path, std::string content) {
    if (component::Storage* drive = Drive(storage)) return drive->Write(path, std::move(content));
    return std::make_shared<File>(std::string(path), std::move(content), false, 0);
}

void FileManager::Delete(int storage, std::string_view path) {
    if (component::Storage* drive = Drive(storage)) DriveFiles::Delete(drive->files, path);
}

bool FileManager::Exists(int storage, std::string_view path) const {
    component::Storage* drive = Drive(storage);
    return drive && drive->ContainsFile(path);
}

bool FileManager::TryGetFile(int storage, std::string_view path, std::shared_ptr<File>& file) const {
    // Cleared first, so a file from an earlier lookup cannot pass for a result when there is no
    // drive.
    file = nullptr;
    component::Storage* drive = Drive(storage);
    return drive && drive->TryGetFile(path, file);
}

}  // namespace qx::component::software::os
