#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Resources.h"
#include "save/GameVersion.h"

namespace qx::platform {
class GameObject;
class Transform;
}  // namespace qx::platform
namespace qx::frame {
class MenuManager;
}
namespace qx::ui {
class MessageBox;
}

namespace qx::save_management {

class DataLoader;
class FileInformation;

// The list of save slots: one per save file, oldest first, each with its picture, room name,
// date and hardcore badge. A slot opens its room; its information button opens the page that
// renames, deletes, exports or shares it. Older files come in through Import.
class FileMenu : public platform::Component {
public:
    // One listed slot: its object and its save, read already.
    struct Load {
        platform::Ref<platform::GameObject> graphic;
        std::shared_ptr<DataLoader> loader;
    };
    // A slot's children, in this order; the slot itself is the open button.
    enum SlotChild { kPicture = 0, kRoomName = 1, kDate = 2, kHardcore = 3, kInformation = 4 };
    // Bigger files are not read at all: a save of a real room is a few tens of megabytes.
    static constexpr std::uint64_t kMaxFileBytes = 256ull << 20;

    platform::Ref<frame::MenuManager> menuManager;
    platform::Ref<platform::GameObject> empty;
    platform::Ref<platform::Transform> slotParent;
    platform::Template slotTemplate{"Slot", nullptr};
    platform::Ref<ui::MessageBox> messageBox;
    std::vector<std::shared_ptr<Load>> loads;
    platform::Ref<FileInformation> fileInformation;

    // Reads one file and adds its slot; false (and nothing added) when it cannot be read.
    bool AddSlot(const std::string& path);
    // a and b as version numbers: with equal majors, a's minor ≥ b's; otherwise a's major > b's.
    static bool CompareVersionIgnoringBuild(const GameVersion& a, const GameVersion& b);
    void ShowFileInformation(const std::shared_ptr<Load>& load);
    void Import();
    // What Import does with the picker's answer.
    void ImportFile(const std::string& path);
    void RefreshLoadButton(const Load& load);
    void DeleteLoadButton(const std::shared_ptr<Load>& load);
    // Whether the slot opens its room (files of newer game versions are listed but do not).
    static bool Openable(const Load& load);

    // Every save file's path, oldest first.
    static std::vector<std::string> SaveFiles();
    // A file time (seconds since the epoch) as the slot shows it, in local time.
    static std::string DateText(std::int64_t seconds);

    void Start() override;

private:
    void ListSlots();
    void Say(const std::string& key);
};

}  // namespace qx::save_management
