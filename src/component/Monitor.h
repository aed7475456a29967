#pragma once

#include "component/Display.h"

namespace qx::platform {
class Transform;
}

namespace qx::component {

// A screen whose canvas hangs in the room in front of its panel (a world-space canvas under
// `point`, which carries the canvas's scale).
class Monitor : public Display {
public:
    platform::Ref<platform::Transform> point;

    void ResetCanvas() override;
};

}  // namespace qx::component
