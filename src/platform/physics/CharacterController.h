#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace qx::platform {

class CharacterController;

enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool Has(CollisionFlags flags, CollisionFlags bit) {
    return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(bit)) != 0;
}

// A collider the controller ran into during Move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};         // of the surface hit, towards the controller
    Vector3 moveDirection{0, 0, 0};  // unit direction of the part of the move that hit
    float moveLength = 0;            // how far that part went before the hit

    Rigidbody* rigidbody() const;
    GameObject& gameObject() const;
    Transform& transform() const;
};

// Components on a controller's object that want to hear what it bumps into (to push loose bodies).
class IControllerColliderHitReceiver {
public:
    virtual ~IControllerColliderHitReceiver() = default;
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;
};

// An upright capsule moved by code, not by forces: Move slides it along walls, climbs steps up to
// stepOffset and slopes up to slopeLimit, and stops it on the ground. Rigid bodies collide with it
// as with a moving wall; triggers see it like any collider. Its rotation never tilts the capsule.
class CharacterController : public Collider {
public:
    float height() const { return height_; }  // metres end to end; below 2 × radius it is a ball
    void SetHeight(float height);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    Vector3 center() const { return center_; }  // in the object's frame
    void SetCenter(Vector3 center);
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float metres) { stepOffset_ = metres < 0 ? 0 : metres; }
    float slopeLimit() const { return slopeLimit_; }  // degrees
    void SetSlopeLimit(float degrees) { slopeLimit_ = Mathf::Clamp(degrees, 0.0f, 180.0f); }
    // The gap the capsule keeps from what it touches.
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float metres) { skinWidth_ = metres < 0.0001f ? 0.0001f : metres; }
    float minMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float metres) { minMoveDistance_ = metres < 0 ? 0 : metres; }

    // Moves by `motion` (metres), as far as the world lets it. Components of the object that
    // implement IControllerColliderHitReceiver hear each collider it ran into, after the move.
    CollisionFlags Move(Vector3 motion);
    // Walks at `speed` (m/s; its vertical part is ignored) for the current frame or fixed step,
    // falling under gravity; returns isGrounded.
    bool SimpleMove(Vector3 speed);

    // Whether the last move ended on the ground.
    bool isGrounded() const { return Has(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // What the last move achieved, per second of the frame or step it ran in.
    Vector3 velocity() const { return velocity_; }

protected:
    Vector3 LocalCenter() const override { return center_; }
    btCollisionShape* CreateShape(Vector3 scale) const override;
    float Volume(Vector3 scale) const override;
    bool IsController() const override { return true; }

private:
    struct Sweep;
    struct Attempt;
    bool Cast(Vector3 from, Vector3 motion, Sweep& hit) const;
    bool IsLedge(Vector3 point, Vector3 normal) const;
    Vector3 Slide(Vector3 position, Vector3 motion, bool horizontal, bool downPass, Attempt& attempt) const;
    Attempt Try(Vector3 position, Vector3 motion, bool stepping) const;
    Vector3 Recover(Vector3 position) const;
    float CylinderHalf() const;

    Vector3 center_{0, 0, 0};
    Vector3 velocity_{0, 0, 0};
    float height_ = 2;
    float radius_ = 0.5f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    float fallSpeed_ = 0;     // SimpleMove's gathered fall
    float groundHeight_ = 0;  // where the last grounded move touched the ground, for steps
    CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace qx::platform
