/*
 * Merges two power inputs and the damage flag into one state, and raises an event when that state
 * changes. Damage is saved beside the item's own data.
 */
#include "component/Hardware.h"

#include <nlohmann/json.hpp>

#include "frame/Localization.h"
#include "platform/codec/Json.h"
#include "save/Conversion.h"
#include "save/SaveKeys.h"

namespace qx::component {

void Hardware::SetPower(bool on) {
    // A second source joining a part that is already on therefore raises nothing.
    if (on == power_) return;
    PowerChanged.Raise(on);
    power_ = on;
}

void Hardware::Switch(bool on, bool counting) {
    if (counting) {
        // A source that leaves without having been counted must not wrap the count round.
        if (on) {
            // Without the limit, 255 + 1 would wrap to 0 and read as no source.
            if (powerCount < UINT8_MAX) ++powerCount;
        } else if (powerCount > 0) {
            --powerCount;
        }
    } else {
        mainPower = on;
    }
    // With mainPower set, a count falling from 1 to 0 leaves the part on.
    SetPower((powerCount != 0 || mainPower) && !damaged_);
}

void Hardware::Damage() {
    // Set before the event, so a listener that calls Switch already gets off, even with sources
    // still counted.
    damaged_ = true;
    OnDamaged.Raise();
}

std::string Hardware::GetInfo() {
    std::string text = Item::GetInfo();
    if (capacity != 0) text += "\n" + save_management::Conversion::Size(capacity);
    if (damaged_) text += "\n<color=red>" + frame::Localization::GetText("Broken") + "</color>";
    return text;
}

void Hardware::ToData(nlohmann::ordered_json& data) {
    save_management::SetKey(data, "damaged", damaged_);
    Item::ToData(data);
}

void Hardware::FromData(const nlohmann::ordered_json& data) {
    if (platform::Json::GetBool(data, "damaged", false)) Damage();
    Item::FromData(data);
}

}  // namespace qx::component
