#pragma once

#include <span>

#include "platform/core/Math.h"

namespace qx::platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, as seen from one of them.
struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};  // from the other collider towards this one
    float separation = 0;     // metres; negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact between two colliders, handed to OnCollisionEnter/Stay/Exit of one side. It and its
// contact list are valid for the length of the call only.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null for a static collider
    Collider* thisCollider = nullptr;  // the collider of the side being told
    // Newton-seconds: everything the solver applied to this side through these contacts during
    // the step (push and friction). Zero on exit.
    Vector3 impulse{0, 0, 0};
    // m/s: the other side's velocity minus this side's at the first contact, before the step.
    Vector3 relativeVelocity{0, 0, 0};
    std::span<const ContactPoint> contacts;  // empty on exit

    float impulseMagnitude() const { return glm::length(impulse); }
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
    // The other collider's object, and the transform of its body (or of the collider without one).
    GameObject& gameObject() const;
    Transform& transform() const;
};

}  // namespace qx::platform
