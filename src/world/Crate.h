#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class GameObject;
class Template;
}  // namespace qx::platform

namespace qx::world {

// A closed packing crate: a hammer opens it, leaving the opened crate (a hidden child) behind.
class Crate : public platform::Component {
public:
    platform::Ref<platform::GameObject> broken;

    void OnCollisionEnter(const platform::Collision& collision) override;
    void ShowTip();
};

// Unpacks its content when it first becomes active (when an opened crate is shown).
class Box : public platform::Component {
public:
    const platform::Template* content = nullptr;
    platform::Vector3 position{0, 0, 0};  // offset along the new object's own axes
    platform::Vector3 rotation{0, 0, 0};  // Euler degrees about its own axes

    void Start() override;
};

}  // namespace qx::world
