/*
 * Holds a ball's centre and radius, calls ShapeChanged only on a real change, and derives both
 * shape and volume from the same scaled radius.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/physics/detail/WorldImpl.h"

namespace qx::platform {
namespace {
float RadiusScale(Vector3 scale) {
    Vector3 s = glm::abs(scale);
    return std::max({s.x, s.y, s.z});
}
}  // namespace

void SphereCollider::SetCenter(Vector3 center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

btCollisionShape* SphereCollider::CreateShape(Vector3 scale) const {
    // A zero radius or scale still gives a sphere of 0.0001 here, while Volume returns 0 for it.
    return new btSphereShape(std::max(radius_ * RadiusScale(scale), 1e-4f));
}

float SphereCollider::Volume(Vector3 scale) const {
    const float r = radius_ * RadiusScale(scale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace qx::platform
