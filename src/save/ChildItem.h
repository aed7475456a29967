#pragma once

#include <string>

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
};

// A fixed object of the room that keeps state in the content's shared "scene" object.
class SceneObject : public platform::Component, public ISave {
public:
    std::string id;
};

}  // namespace qx::save_management
