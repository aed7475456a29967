#include "save/ChildItem.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"
#include "platform/scene/Transform.h"
#include "save/SaveKeys.h"

namespace qx::save_management {

namespace Json = platform::Json;

void ChildItem::ToData(nlohmann::ordered_json& data) {
    if (!target) throw std::runtime_error("'" + id + "' has no part to save");
    nlohmann::ordered_json pose = nlohmann::ordered_json::object();
    const bool unmoved = loaded_ && target->worldVersion() == loadedVersion_;
    pose["pos"] = Json::FromVector3(unmoved ? loadedPos_ : target->position());
    pose["rot"] = Json::FromQuaternion(unmoved ? loadedRot_ : target->rotation());
    AddKey(data, id, std::move(pose));
}

void ChildItem::FromData(const nlohmann::ordered_json& data) {
    const auto& pose = RequireKey(data, id);
    if (!pose.is_object()) throw platform::DecodeError("'" + id + "' is not an object");
    platform::Vector3 pos = Json::ToVector3(RequireKey(pose, "pos"));
    const auto& rotation = RequireKey(pose, "rot");
    platform::Quaternion rot = Json::ToQuaternion(rotation);
    if (!target) return;
    target->SetPositionAndRotation(pos, rot);
    loadedPos_ = pos;
    // Written back as it was read: making it unit for the transform can change its last digit.
    loadedRot_ = platform::Quaternion(Json::GetFloat(rotation, "w"), Json::GetFloat(rotation, "x"),
                                      Json::GetFloat(rotation, "y"), Json::GetFloat(rotation, "z"));
    // Reading the pose settles the transform, so that the next move counts as a change.
    (void)target->position();
    loadedVersion_ = target->worldVersion();
    loaded_ = true;
}

}  // namespace qx::save_management
