#pragma once

#include <string>

#include "platform/services/MediaPicker.h"

namespace qx::platform {

// The desktop's pickers: files are picked in the game's own file browser (FileBrowser), and
// exported by copying them into a folder of the player's documents.
class DesktopMediaPicker final : public MediaPicker {
public:
    // Where exports go; "" is DefaultExportFolder().
    std::string exportFolder;

    bool PickFile(const std::string& mimeType, Picked picked) override;
    bool CanExport() const override { return true; }
    bool ExportFile(const std::string& path, Exported exported) override;

    // ~/Documents/Vexlor, or the data folder's "exports" when there is no home folder.
    static std::string DefaultExportFolder();
};

}  // namespace qx::platform
