#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/services/MediaPicker.h"

namespace qx::platform {

// A picker that answers from a list, for tests and console scripts: each PickFile takes the next
// answer at once ("" is the player picking nothing); exports are copied into exportFolder.
class ScriptedMediaPicker final : public MediaPicker {
public:
    std::deque<std::string> answers;
    bool available = true;           // false: the picker cannot be opened
    std::string exportFolder;        // "": this device cannot export
    std::vector<std::string> exported;  // the paths handed to the exporter, in order
    std::vector<std::string> mimeTypes;  // asked for by each PickFile

    bool PickFile(const std::string& mimeType, Picked picked) override;
    bool CanExport() const override { return !exportFolder.empty(); }
    bool ExportFile(const std::string& path, Exported exported) override;
};

}  // namespace qx::platform
