#pragma once

#include "platform/core/Math.h"

namespace qx::platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a ray or a sweep hit.
struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;  // metres from the origin along the direction
    Collider* collider = nullptr;
    // The mesh's texture coordinate at the point on a mesh collider with texture coordinates,
    // else (0, 0); triangleIndex is the mesh triangle hit, or -1.
    Vector2 textureCoord{0, 0};
    int triangleIndex = -1;

    Rigidbody* rigidbody() const;
    // The body's transform, or the collider's when it has no body.
    Transform* transform() const;
    GameObject* gameObject() const;
};

}  // namespace qx::platform
