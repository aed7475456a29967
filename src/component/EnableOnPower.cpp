/*
 * Listens to the power event of the Hardware found by GetComponentInParent and activates or
 * deactivates the linked object to match.
 */
#include "component/EnableOnPower.h"

#include "component/Hardware.h"
#include "platform/scene/GameObject.h"

namespace qx::component {

void EnableOnPower::Awake() {
    if (auto* part = GetComponentInParent<Hardware>()) {
        power_ = part->PowerChanged.Subscribe([this](bool on) { UpdatePower(on); });
    }
}

void EnableOnPower::UpdatePower(bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace qx::component
