/*
 * Answers picks from a queue and exports by copying into a folder, recording each request before
 * deciding whether it can be met. Callbacks run inside the call, before it returns.
 */
#include "platform/services/ScriptedMediaPicker.h"

#include "platform/storage/FileSystem.h"

namespace qx::platform {

bool ScriptedMediaPicker::PickFile(const std::string& mimeType, Picked picked) {
    mimeTypes.push_back(mimeType);
    if (!available) return false;
    std::string answer;
    if (!answers.empty()) {
        answer = std::move(answers.front());
        answers.pop_front();
    }
    // With the queue used up, the answer stays empty, which means nothing was picked.
    if (picked) picked(answer);
    return true;
}

bool ScriptedMediaPicker::ExportFile(const std::string& path, Exported done) {
    exported.push_back(path);
    if (exportFolder.empty() || !FileSystem::Exists(path)) return false;
    FileSystem::CreateDirectories(exportFolder);
    const std::string destination = FreePath(exportFolder, FileSystem::FileName(path));
    if (!CopyFile(path, destination)) return false;
    if (done) done(destination);
    return true;
}

}  // namespace qx::platform
