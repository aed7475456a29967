#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "component/software/App.h"
#include "component/software/DriveFiles.h"
#include "platform/core/Math.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
class Transform;
struct Sprite;
}  // namespace qx::platform
namespace qx::component {
class Storage;
}

namespace qx::component::software {

class DiskBlock;

// Lists the running computer's drives and lets the user rename one, lock or unlock it with a
// password, format it, clone one onto another, and watch its uptime. While it is open every drive
// counts as in use, so pulling one out is a fault of the system.
//
// Formatting and cloning take time from the drives' speed (score) and size (capacity) on the
// system's shared progress bar, and can be cancelled there; they change the drive only when they
// complete, so a cancelled one, or one cut short by closing the window, changes nothing.
class DiskManager : public App {
public:
    static constexpr float kSpeedFactor = 50;  // progress per second = score / capacity × this
    static constexpr const char* kUptimeFormat = "d':'hh':'mm':'ss";

    platform::Template diskTemplate{"DiskBlock", nullptr};  // a row: an object with a DiskBlock
    platform::Ref<platform::Transform> diskParent;  // the rows go under it
    platform::Ref<platform::GameObject> general;    // name, lock, format, clone, uptime
    platform::Ref<platform::GameObject> clone;      // shown while a clone target is chosen
    platform::Ref<platform::GameObject> encryption; // the password entry
    platform::Ref<platform::Button> formatButton;   // not for the system drive
    platform::Ref<platform::Text> lockText;         // "Lock" or "Unlock"
    platform::Ref<platform::Text> uptimeText;
    platform::Ref<platform::GameObject> nameImage;  // shown while the name is edited
    platform::Ref<platform::InputField> nameInput;
    platform::Ref<platform::InputField> passwordInput;
    std::shared_ptr<platform::Sprite> selectedSprite;
    std::vector<platform::Ref<DiskBlock>> blocks;  // one per drive present at the start
    bool cloneMode = false;
    int selected = 0;                    // index into Storages()
    platform::SequenceHandle cloneSequence;
    platform::SequenceHandle formatSequence;
    platform::Color evenColor{0.9f, 1, 1, 1};

    // The computer system's own live drive list, boot drive first (empty without a system).
    const std::vector<platform::Ref<component::Storage>>& Storages() const;

    void SelectStorage(int index);
    void CloneDisk();
    void CancelClone();
    void FormatDisk();
    void LockDisk();
    void OnEndEditPassword(const std::string& password);
    void EditName();
    void OnEndEditName(const std::string& name);
    // Closes the progress bar and lets the drives go before the window closes.
    void Close() override;

    // A copy of the file list that shares nothing with it: every file is a new record.
    static FileList DeepClone(const FileList& files);
    // Seconds as days without leading zeros, then hours, minutes and seconds: 3723 is 0:01:02:03.
    static std::string UptimeText(float seconds);
    // Progress per second of a format or clone between drives of these scores and capacities.
    static double Speed(std::int32_t score, std::int32_t capacity);

    void Start() override;

    void RefreshDisks();
    void DrawColor();
    void RefreshTime();

private:
    platform::Sequence ShowTime();
    platform::Sequence FormatProgress(platform::Ref<component::Storage> target);
    platform::Sequence CloneProgress(platform::Ref<component::Storage> from, platform::Ref<component::Storage> target);
    component::Storage* At(int index) const;
    void SetLockText(const component::Storage& drive);

    bool closing_ = false;
};

}  // namespace qx::component::software
