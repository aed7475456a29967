/*
 * Turns radius, height, axis and the object's scale into a Bullet capsule, or a sphere when no
 * straight part is left. Shape and volume both take their scaled dimensions from Measure(), so
 * they agree.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/physics/detail/WorldImpl.h"

namespace qx::platform {
namespace {

struct Dimensions {
    float radius;
    float cylinder;  // the straight part between the caps
};

// The larger scale across the axis applies to the radius, the scale along it to the height. On Y
// with radius 0.5, height 2 and scale (1, 2, 3), the radius is 1.5 and the cylinder 4 - 3 = 1.
Dimensions Measure(float radius, float height, int axis, Vector3 scale) {
    Vector3 s = glm::abs(scale);
    float across = 0;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) across = std::max(across, s[i]);
    }
    Dimensions d;
    d.radius = std::max(radius * across, 1e-4f);
    d.cylinder = std::max(height * s[axis] - 2.0f * d.radius, 0.0f);
    return d;
}

}  // namespace

void CapsuleCollider::SetCenter(Vector3 center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    // Clamped before the comparison, so a second negative value is no change.
    radius = std::max(radius, 0.0f);
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height = std::max(height, 0.0f);
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

btCollisionShape* CapsuleCollider::CreateShape(Vector3 scale) const {
    const Dimensions d = Measure(radius_, height_, static_cast<int>(direction_), scale);
    if (d.cylinder <= 0) return new btSphereShape(d.radius);
    switch (direction_) {
        case Direction::X: return new btCapsuleShapeX(d.radius, d.cylinder);
        case Direction::Z: return new btCapsuleShapeZ(d.radius, d.cylinder);
        // Bullet's plain capsule stands along Y.
        default: return new btCapsuleShape(d.radius, d.cylinder);
    }
}

float CapsuleCollider::Volume(Vector3 scale) const {
    const Dimensions d = Measure(radius_, height_, static_cast<int>(direction_), scale);
    // The two caps together make one ball, 4/3 pi r^3.
    return Mathf::PI * d.radius * d.radius * (d.cylinder + 4.0f / 3.0f * d.radius);
}

}  // namespace qx::platform
