#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class LineRenderer;
class Transform;
}  // namespace qx::platform

namespace qx::component {

// A straight cable-like line between two transforms for the wiring view; it removes its own
// object once either end is gone.
class ConnectLine : public platform::Component {
public:
    platform::Ref<platform::Transform> a, b;
    platform::Ref<platform::LineRenderer> line;

    void Update() override;
};

}  // namespace qx::component
