#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class LineRenderer;
}

namespace qx::world {

// A rope between two points that sags by how much longer it is than the gap between them.
class HangingRope : public platform::Component {
public:
    platform::Ref<platform::Transform> pointA;
    platform::Ref<platform::Transform> pointB;
    int pointCount = 10;
    float ropeLength = 2;
    platform::Ref<platform::LineRenderer> line;

    void Update() override;
    // The rope's points from a to b.
    static void Points(platform::Vector3 a, platform::Vector3 b, float length, std::vector<platform::Vector3>& out);

private:
    std::vector<platform::Vector3> points_;
};

}  // namespace qx::world
