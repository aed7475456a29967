/*
 * Turns a box's size and the object's scale into a Bullet shape and a volume, and calls
 * ShapeChanged() only when a setter really changes a value.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/physics/detail/WorldImpl.h"

namespace qx::platform {

void BoxCollider::SetCenter(Vector3 center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    size = glm::abs(size);
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

btCollisionShape* BoxCollider::CreateShape(Vector3 scale) const {
    // The floor gives a box with a zero size or scale some thickness.
    Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(1e-4f));
    auto* shape = new btBoxShape(detail::ToBt(half));
    // Bullet keeps the margin inside the box; small parts need a small one.
    const float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.1 gives 0.025; from 0.16 up it stays 0.04.
    shape->setMargin(std::clamp(smallest * 0.25f, 1e-4f, 0.04f));
    return shape;
}

float BoxCollider::Volume(Vector3 scale) const {
    Vector3 s = glm::abs(size_ * scale);
    return s.x * s.y * s.z;
}

}  // namespace qx::platform
