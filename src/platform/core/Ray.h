#pragma once

#include "platform/core/Math.h"

namespace qx::platform {

// A half line: camera picking hands these to the physics queries. direction has unit length.
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : Vector3(0, 0, 1)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace qx::platform
