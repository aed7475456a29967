/*
 * Finds the item that gives a device its id, and saves the name the player gave it.
 */
#include "component/Device.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"
#include "platform/scene/GameObject.h"
#include "save/SaveKeys.h"
#include "world/Item.h"

namespace qx::component {

std::int32_t Device::Id() const { return item ? item->Id() : 0; }

void Device::Awake() { item = GetComponent<world::Item>(); }

void Device::ToData(nlohmann::ordered_json& data) { save_management::SetKey(data, "customName", customName); }

void Device::FromData(const nlohmann::ordered_json& data) {
    // Data without the key leaves the current name as it is.
    if (platform::Json::Has(data, "customName")) customName = platform::Json::GetString(data, "customName");
}

}  // namespace qx::component
