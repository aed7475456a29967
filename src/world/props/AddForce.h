#pragma once

#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class Rigidbody;
}

namespace qx::world {

// A force field: bodies inside move at `velocity`. With `ignore`, what enters passes through
// other things (layer "Cross") while any of its colliders is inside.
class AddForce : public platform::Component {
public:
    platform::Vector3 velocity{0, 0, 0};
    bool ignore = false;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    int InsideCount(const platform::GameObject& go) const;

private:
    std::unordered_map<platform::GameObject*, int> check_;
};

}  // namespace qx::world
