#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "save/ISave.h"

namespace qx::platform {
class Transform;
}

namespace qx::save_management {

// Saves the world pose of a sub-part that moves on its own (a lid, a drawer) under its own key.
class ChildItem : public platform::Component, public ISave {
public:
    platform::Ref<platform::Transform> target;
    std::string id = "child";

    // Adds the key: a second writer of the same key fails the save.
    void ToData(nlohmann::ordered_json& data) override;
    // The key is required.
    void FromData(const nlohmann::ordered_json& data) override;

private:
    // The pose as read, written back unchanged while nothing has moved the part since: working
    // a world pose out of the parent's again would drift by a rounding step on every save.
    platform::Vector3 loadedPos_{0, 0, 0};
    platform::Quaternion loadedRot_{1, 0, 0, 0};
    std::uint32_t loadedVersion_ = 0;
    bool loaded_ = false;
};

// A fixed object of the room that keeps state in the content's shared "scene" object.
class SceneObject : public platform::Component, public ISave {
public:
    std::string id;
};

}  // namespace qx::save_management
