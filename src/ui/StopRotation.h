#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace qx::ui {

// Keeps its object's world rotation from the start (a child that must not turn with its parent).
class StopRotation : public platform::Component {
public:
    platform::Quaternion old = platform::IdentityRotation();

    void Start() override;
    // After everything else moved this frame.
    void LateUpdate() override;
};

}  // namespace qx::ui
