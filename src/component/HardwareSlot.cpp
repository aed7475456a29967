/*
 * Tracks whether the attached part is usable and hands it the board's power. SetComponent makes
 * the slot ready and DisableComponent ends that, whether the part breaks, is removed or is lost;
 * the ready flag lets the ending run once per part.
 */
#include "component/HardwareSlot.h"

#include "component/Hardware.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace qx::component {

using namespace qx::platform;

component::Hardware* HardwareSlot::Hardware() const { return hardware_.get(); }

void HardwareSlot::SetComponent(world::Item& item) {
    Ref<world::Item> alive(&item);
    Slot::SetComponent(item);
    // If the item was destroyed during the base call, the cast yields null and the slot stays
    // unready without an error.
    auto* part = dynamic_cast<component::Hardware*>(alive.get());
    if (!part) {
        if (alive) Log::Error(gameObject().name() + " holds " + item.gameObject().name() + ", which is no Hardware");
        return;
    }
    // A broken part hangs in the slot but is not counted.
    if (part->Damaged()) return;
    damaged_ = part->OnDamaged.Subscribe([this] { DisableComponent(); });
    ready_ = true;
    if (power) part->Switch(true, false);
    hardware_ = part;
    onChanged.Raise();
    // An onChanged listener may have disabled the slot again, which clears the part.
    if (hardware_) HardwareConnected.Raise(hardware_.get());
}

void HardwareSlot::DisableComponent() {
    if (!ready_) return;
    damaged_.Unsubscribe();
    // Cleared before the events, so a listener that calls back in returns at once.
    ready_ = false;
    Ref<component::Hardware> part = hardware_;
    if (part) part->Switch(false, false);
    onChanged.Raise();
    if (part) HardwareDisconnected.Raise(part.get());
    hardware_ = nullptr;
}

void HardwareSlot::RemoveComponent() {
    DisableComponent();
    Slot::RemoveComponent();
}

void HardwareSlot::Switch(bool on) {
    power = on;
    if (attachedItem) {
        // Goes through the attached item, so a broken part gets the input too; its damage flag
        // keeps it off.
        if (auto* part = dynamic_cast<component::Hardware*>(attachedItem.get())) part->Switch(on, false);
    }
}

void HardwareSlot::ForgetLostItem() {
    DisableComponent();
    Slot::ForgetLostItem();
}

}  // namespace qx::component
