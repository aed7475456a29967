#pragma once

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class BoxCollider;
}

namespace qx::world {

// A collision box that takes another shape while its item is fitted into a slot.
class VarCollider : public platform::Component {
public:
    platform::Vector3 attachedCenter{0, 0, 0};
    platform::Vector3 attachedSize{1, 1, 1};
    platform::Ref<platform::BoxCollider> col;

    void Awake() override;

private:
    platform::Vector3 originalCenter_{0, 0, 0};
    platform::Vector3 originalSize_{1, 1, 1};
    platform::Subscription connected_, disconnected_;
};

}  // namespace qx::world
