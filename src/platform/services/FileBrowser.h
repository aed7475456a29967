#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/services/MediaPicker.h"

namespace qx::platform {

class Text;
class Transform;

// The desktop's file picker when there is no native dialog: a panel over the game that walks
// folders from a few starting points (the game's data folder, the home folder). Tapping a folder
// opens it, tapping a file picks it; Cancel picks nothing. Either way the panel goes away.
class FileBrowser : public Component {
public:
    struct Entry {
        std::string name;
        std::string path;
        bool folder = false;
    };
    // Folders hold at most this many entries on screen: a huge folder stays usable.
    static constexpr std::size_t kMaxEntries = 400;

    // Builds the panel on its own overlay canvas in the active scene and opens the first root.
    static FileBrowser* Open(std::vector<std::pair<std::string, std::string>> roots, MediaPicker::Picked picked);

    // A folder's visible entries: folders first, then files, each by name; hidden ones left out.
    // Nothing for a folder that cannot be read.
    static std::vector<Entry> List(const std::string& folder, std::size_t limit = kMaxEntries);

    void ShowFolder(const std::string& folder);
    void Up();
    void Choose(const Entry& entry);
    void Cancel();

    const std::string& folder() const { return folder_; }
    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<std::pair<std::string, std::string>>& roots() const { return roots_; }

private:
    void Build();
    void RebuildRows();
    void Close(const std::string& path);

    std::vector<std::pair<std::string, std::string>> roots_;
    MediaPicker::Picked picked_;
    std::string folder_;
    std::vector<Entry> entries_;
    Ref<Transform> rows_;
    Ref<Text> pathText_;
    bool closed_ = false;
};

}  // namespace qx::platform
