/*
 * Turns the boot order into JSON and back, keeping the sequence of ids, since position is
 * preference.
 */
#include "component/software/os/BiosSettings.h"

#include <nlohmann/json.hpp>

#include "platform/codec/DecodeError.h"

namespace qx::component::software::os {

nlohmann::ordered_json BiosSettings::ToJson() const {
    nlohmann::ordered_json value = nlohmann::ordered_json::object();
    value["order"] = nlohmann::ordered_json::array();
    for (std::int32_t id : order) value["order"].push_back(id);
    return value;
}

BiosSettings BiosSettings::FromJson(const nlohmann::ordered_json& value) {
    if (!value.is_object()) throw platform::DecodeError("\"bios\" is not an object");
    BiosSettings settings;
    auto it = value.find("order");
    // A missing or null order is not an error: it gives empty settings, which name no preferred
    // drive.
    if (it == value.end() || it->is_null()) return settings;
    if (!it->is_array()) throw platform::DecodeError("\"bios.order\" is not an array");
    for (const auto& id : *it) {
        if (!id.is_number_integer()) throw platform::DecodeError("\"bios.order\" holds something that is not an id");
        // Read as 64 bits so the range test sees the value before it is narrowed: 2147483648 is
        // refused here instead of turning into another id.
        const auto v = id.get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) throw platform::DecodeError("\"bios.order\" holds an id out of range");
        settings.order.push_back(static_cast<std::int32_t>(v));
    }
    return settings;
}

}  // namespace qx::component::software::os
