/*
 * Keeps the drive list a running system works on. Init fills it from the board, puts the boot
 * drive at index 0 and then starts the subclass through BootSystem, so the list is ready by then.
 * Later changes append or erase entries, which shifts the indexes after an erased drive.
 */
#include "component/software/os/ComputerSystem.h"

#include <algorithm>

#include "component/Motherboard.h"
#include "component/Storage.h"
#include "component/software/os/FileManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace qx::component::software::os {

using namespace qx::platform;

// The façade lives as long as the system, so a reference to it never dangles; before Init it
// sees no drives.
ComputerSystem::ComputerSystem() : fileManager_(std::make_unique<software::os::FileManager>(*this)) {}
// Defined here because the unique_ptr needs the complete FileManager type to destroy it, and the
// header only declares that class.
ComputerSystem::~ComputerSystem() = default;

RectTransform* ComputerSystem::Screen() const { return RectTransform::Of(gameObject()); }

void ComputerSystem::ClearChildren(Transform& parent) {
    // Counting upwards works because Destroy leaves the children in place until the end of the
    // frame.
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        GameObject& child = parent.GetChild(i)->gameObject();
        if (child.activeSelf()) child.SetActive(false);
        Destroy(&child);
    }
}

void ComputerSystem::Init(Motherboard& board, int ownedStorage) {
    board_ = &board;
    allStorage_.clear();
    for (Hardware* h : board.GetHardwares(HardwareType::Drive)) {
        if (auto* drive = dynamic_cast<Storage*>(h)) allStorage_.emplace_back(drive);
    }
    // A swap, not a rotation: drives A, B, C with ownedStorage 2 become C, B, A. With -1 the
    // board's order stays.
    if (ownedStorage >= 0 && ownedStorage < static_cast<int>(allStorage_.size())) {
        std::swap(allStorage_[0], allStorage_[static_cast<std::size_t>(ownedStorage)]);
    }
    BootSystem();
}

void ComputerSystem::AddHardware(Hardware* hardware) {
    if (auto* drive = dynamic_cast<Storage*>(hardware)) allStorage_.emplace_back(drive);
}

void ComputerSystem::RemoveHardware(Hardware* hardware) {
    std::erase_if(allStorage_, [](const Ref<Storage>& s) { return !s; });
    auto it = std::find_if(allStorage_.begin(), allStorage_.end(),
                           [hardware](const Ref<Storage>& s) { return s.get() == hardware; });
    if (it == allStorage_.end()) return;
    const auto index = it - allStorage_.begin();
    Ref<ComputerSystem> self(this);
    // With occupied at 1 this means the boot drive; after TakeResource it means any drive listed
    // at that moment. The drive is still in the list while Fault runs.
    if (index < occupied) Fault();
    // The fault may have powered the board off and so destroyed this system.
    if (!self) return;
    allStorage_.erase(allStorage_.begin() + index);
}

}  // namespace qx::component::software::os
