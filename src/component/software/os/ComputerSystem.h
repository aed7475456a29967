#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class RectTransform;
class Transform;
}  // namespace qx::platform
namespace qx::component {
class Hardware;
class Motherboard;
class Storage;
}  // namespace qx::component

namespace qx::component::software::os {

class FileManager;

// Whatever runs on a powered board: a component on a screen-sized interface object, created by
// the board from a template as its child (Motherboard::SwitchSystem) and destroyed when the board
// powers off. The board shows the object's rectangle on its linked screen.
//
// Subclasses: the firmware, the installer and the operating system. Each answers the power
// button while the board runs (PowerClicked) and a fault of the machine under it (Fault), and
// starts its own work in BootSystem, called once at the end of Init.
class ComputerSystem : public platform::Component {
public:
    // Leading entries of AllStorage in use; unplugging one of them faults the system.
    int occupied = 1;

    component::Motherboard* Board() const { return board_.get(); }
    // The board's drives, boot drive first. Live: drives plugged in later are appended, pulled ones
    // taken out; a drive destroyed while listed reads null until the next change.
    const std::vector<platform::Ref<component::Storage>>& AllStorage() const { return allStorage_; }
    // The interface rectangle the board hands to its screen (this component's own object).
    platform::RectTransform* Screen() const;
    // The file façade over AllStorage.
    software::os::FileManager& FileManager() const { return *fileManager_; }

    ComputerSystem();
    ~ComputerSystem() override;

    // Binds the system to its board; ownedStorage is the index, among the board's ready drives, of
    // the drive it boots from (-1 for none), which then comes first.
    void Init(component::Motherboard& board, int ownedStorage);
    // A drive plugged in or pulled out while the board runs.
    void AddHardware(component::Hardware* hardware);
    void RemoveHardware(component::Hardware* hardware);
    void TakeResource() { occupied = static_cast<int>(allStorage_.size()); }
    void ReleaseResource() { occupied = 1; }

    // The power button was pressed while the board runs.
    virtual void PowerClicked() = 0;
    // The machine failed under the running system.
    virtual void Fault() = 0;
    // The system's class name, as the console prints it.
    virtual std::string_view SystemName() const = 0;

protected:
    virtual void BootSystem() = 0;
    // Empties a list on the screen: the children leave the screen at once and are destroyed at
    // the end of the frame (a row may be the very button whose click rebuilds the list).
    static void ClearChildren(platform::Transform& parent);

private:
    platform::Ref<component::Motherboard> board_;
    std::vector<platform::Ref<component::Storage>> allStorage_;
    std::unique_ptr<software::os::FileManager> fileManager_;
};

}  // namespace qx::component::software::os
