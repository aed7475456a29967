/*
 * Picks files by opening the in-game browser and exports them by copying. Picking answers later
 * through the callback, while an export is finished, callback included, before ExportFile returns.
 */
#include "platform/services/DesktopMediaPicker.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/services/FileBrowser.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"

namespace qx::platform {

namespace {

// An unset HOME and an empty one both give "", which callers treat as having no home folder.
std::string Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) : std::string();
}

}  // namespace

bool DesktopMediaPicker::PickFile(const std::string& mimeType, Picked picked) {
    (void)mimeType;  // the browser shows every file; the caller checks what it gets
    // The browser is built from game objects, so it needs a running engine.
    if (!Engine::CurrentOrNull()) return false;
    std::vector<std::pair<std::string, std::string>> roots;
    // The browser opens on the first root, so the data folder is what the player sees first.
    roots.emplace_back("Game Data", Paths::DataFolder());
    if (std::string home = Home(); !home.empty() && FileSystem::IsDirectory(home)) roots.emplace_back("Home", home);
    return FileBrowser::Open(std::move(roots), std::move(picked)) != nullptr;
}

std::string DesktopMediaPicker::DefaultExportFolder() {
    std::string home = Home();
    if (home.empty()) return FileSystem::Join(Paths::DataFolder(), "exports");
    return FileSystem::Join(FileSystem::Join(home, "Documents"), "Vexlor");
}

// On failure it returns false without calling done, so the caller must check the result as well.
bool DesktopMediaPicker::ExportFile(const std::string& path, Exported done) {
    if (!FileSystem::Exists(path)) return false;
    const std::string folder = exportFolder.empty() ? DefaultExportFolder() : exportFolder;
    if (!FileSystem::CreateDirectories(folder)) {
        Log::Warning("cannot create the export folder " + folder);
        return false;
    }
    const std::string destination = FreePath(folder, FileSystem::FileName(path));
    if (!CopyFile(path, destination)) return false;
    if (done) done(destination);
    return true;
}

}  // namespace qx::platform
