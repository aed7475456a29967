#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/codec/DecodeError.h"

namespace qx::save_management {

// The two ways a component writes into an item's shared data: Add refuses a key that another
// component already wrote (failing the save), Set overwrites.
inline void AddKey(nlohmann::ordered_json& data, const std::string& key, nlohmann::ordered_json value) {
    if (data.contains(key)) throw std::runtime_error("the key '" + key + "' was already written by another component");
    data[key] = std::move(value);
}
inline void SetKey(nlohmann::ordered_json& data, const std::string& key, nlohmann::ordered_json value) {
    data[key] = std::move(value);
}
// A required key: throws naming it when absent.
inline const nlohmann::ordered_json& RequireKey(const nlohmann::ordered_json& data, const std::string& key) {
    auto it = data.find(key);
    if (it == data.end()) throw platform::DecodeError("missing key '" + key + "'");
    return *it;
}

}  // namespace qx::save_management
