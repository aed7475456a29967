/*
 * Wraps one Bullet body that exists as long as the component and joins the physics world while it
 * is enabled. Velocities, forces, constraints and the gravity switch act on the Bullet body at
 * once. Changes of mass, kinematic state and centre of mass are stored and reported through
 * MarkDirty for the world to take up, and move targets are only recorded. Position and rotation
 * are read from and written to the Transform. Forces and velocity changes are ignored while the
 * body is kinematic.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <new>

#include "platform/core/Pool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/WorldImpl.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform {

using detail::ToBt;
using detail::ToVec;

namespace {

// A set bit locks an axis and gives it factor 0. Linear axes start at bit 1 and angular ones at
// bit 4: the value 80 has bits 4 and 6 set, so firstBit 4 yields (0, 1, 0).
btVector3 FactorsOf(RigidbodyConstraints c, int firstBit) {
    const auto bits = static_cast<std::uint8_t>(c);
    return btVector3((bits >> firstBit) & 1 ? 0.0f : 1.0f, (bits >> (firstBit + 1)) & 1 ? 0.0f : 1.0f,
                     (bits >> (firstBit + 2)) & 1 ? 0.0f : 1.0f);
}

}  // namespace

Rigidbody::Rigidbody() {
    // There is no shape yet to compute inertia from, so each axis gets a tenth of the mass.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, nullptr, btVector3(0.1f, 0.1f, 0.1f) * mass_);
    info.m_friction = detail::kFriction;
    info.m_linearSleepingThreshold = 0.2f;
    info.m_angularSleepingThreshold = 0.2f;
    // From the engine's pool, so that the bodies a scene makes together sit together in memory:
    // the solver walks them all every step.
    body_ = new (Pool::Allocate(sizeof(btRigidBody))) btRigidBody(info);
}

Rigidbody::~Rigidbody() {
    // The body was built by placement new in pool memory, so its destructor is called by hand and
    // the block goes back with the same size. A plain delete would give it to the wrong allocator.
    body_->~btRigidBody();
    Pool::Free(body_, sizeof(btRigidBody));
    delete ownShape_;
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(engine()).impl().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (world_) world_->impl().RemoveBody(*this);
}

void Rigidbody::OnTransformParentChanged() {
    if (world_) world_->impl().CollidersBelowChanged(gameObject());
}

void Rigidbody::MarkDirty() {
    // Outside a world nothing needs telling; the new values stay in the fields.
    if (world_) world_->impl().BodyChanged(*this);
}

void Rigidbody::ApplyMotionSettings() {
    body_->setLinearFactor(FactorsOf(constraints_, 1));
    body_->setAngularFactor(FactorsOf(constraints_, 4));
    int flags = body_->getFlags();
    if (useGravity_) flags &= ~BT_DISABLE_WORLD_GRAVITY;
    else flags |= BT_DISABLE_WORLD_GRAVITY;
    body_->setFlags(flags);
    // The flag merely stops Bullet's world from assigning its gravity to this body. What the body
    // already holds must be cleared or set here as well.
    if (!useGravity_ || isKinematic_) body_->setGravity(btVector3(0, 0, 0));
    else if (world_) body_->setGravity(ToBt(world_->gravity()));
}

void Rigidbody::SetMass(float kg) {
    // Zero, negative and NaN masses all become a tiny positive one, because Bullet treats a mass
    // of 0 as immovable.
    if (!(kg > 0)) kg = 1e-4f;
    if (kg == mass_) return;
    if (!isKinematic_ && body_->getInvMass() > 0) {
        // Inertia grows in step with mass for the same shape: going from 2 to 6 kg triples it.
        // mass_ must still hold the old value here.
        btVector3 inertia = body_->getLocalInertia() * (kg / mass_);
        body_->setMassProps(kg, inertia);
        // setMassProps changes the local inertia alone; the world-space tensor used by torques has
        // to be refreshed separately.
        body_->updateInertiaTensor();
    }
    mass_ = kg;
    MarkDirty();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    MarkDirty();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag < 0 ? 0 : drag;
    dampingStep_ = -1;  // worked out again before the next step
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag < 0 ? 0 : drag;
    dampingStep_ = -1;
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    ApplyMotionSettings();
    // A sleeping body would otherwise hang in the air after gravity is turned on.
    body_->activate(true);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    ApplyMotionSettings();
    // The factors limit later changes, not existing motion, so a newly locked axis would keep
    // drifting: (3, 0, 1) with x locked becomes (0, 0, 1).
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
}

Vector3 Rigidbody::velocity() const { return ToVec(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (isKinematic_) return;
    body_->setLinearVelocity(ToBt(velocity) * body_->getLinearFactor());
    // Setting zero does not wake a sleeping body, so stopping it repeatedly lets it rest.
    if (glm::length(velocity) > 0) body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return ToVec(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
    if (isKinematic_) return;
    body_->setAngularVelocity(ToBt(radiansPerSecond) * body_->getAngularFactor());
    if (glm::length(radiansPerSecond) > 0) body_->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Bullet wants the offset from the centre of mass in world axes. Spinning at (0, 2, 0) with no
    // linear velocity, a point 1 m along x moves at (0, 0, -2).
    return ToVec(body_->getVelocityInLocalPoint(ToBt(worldPoint - worldCenterOfMass())));
}

Vector3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::SetPosition(Vector3 position) { transform().SetPosition(position); }

Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::SetRotation(Quaternion rotation) { transform().SetRotation(rotation); }

// Unlike SetPosition, this leaves the transform alone for now. A second call before the next step
// replaces the first target.
void Rigidbody::MovePosition(Vector3 position) {
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 f = ToBt(force);
    // Forces build up until the step, while impulses change velocity at once. Multiplying by the
    // mass cancels Bullet's division: an Acceleration of 3 on 2 kg applies a force of 6, which
    // gives 3 m/s² again.
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(f * mass_); break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(transform().TransformDirection(force), mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Whatever the inertia: the change of angular velocity itself.
            btVector3 change = t * body_->getAngularFactor();
            if (mode == ForceMode::VelocityChange) {
                body_->setAngularVelocity(body_->getAngularVelocity() + change);
            } else {
                btMatrix3x3 inertia = body_->getInvInertiaTensorWorld();
                // Torque is inertia times angular acceleration, so the inverse tensor is inverted
                // back. A zero determinant means some axis cannot turn and there is no inverse.
                if (inertia.determinant() != 0) body_->applyTorque(inertia.inverse() * change);
            }
            break;
        }
    }
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 arm = ToBt(worldPosition - worldCenterOfMass());
    btVector3 f = ToBt(force);
    // This cancels the mass for the linear part; the spin still depends on the body's inertia.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) body_->applyForce(f, arm);
    else body_->applyImpulse(f, arm);
    body_->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (isKinematic_) return;
    const Vector3 centre = worldCenterOfMass();
    const float distance = glm::length(centre - explosionPosition);
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // Falls off linearly to the edge: a force of 100 at 4 m within a radius of 10 m becomes 60. A
    // radius of zero or less means no limit and full strength.
    const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    // Lowering the source tilts the push upwards. The falloff above still uses the true distance.
    Vector3 direction = centre - (explosionPosition - Vector3(0, upwardsModifier, 0));
    const float length = glm::length(direction);
    // With the body right at the source there is no direction to normalize, so it is pushed up.
    direction = length > 1e-6f ? direction / length : Vec3::up;
    AddForce(direction * (explosionForce * falloff), mode);
}

Vector3 Rigidbody::centerOfMass() const { return comLocal_; }

void Rigidbody::SetCenterOfMass(Vector3 local) {
    comLocal_ = local;
    comSet_ = true;
    MarkDirty();
}

void Rigidbody::ResetCenterOfMass() {
    comSet_ = false;
    MarkDirty();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // In the world Bullet's own pose is used, which is centred on the mass; outside it the point
    // is derived from the transform.
    if (inWorld_) return ToVec(body_->getCenterOfMassPosition());
    return transform().TransformPoint(comLocal_);
}

bool Rigidbody::IsSleeping() const { return inWorld_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
    if (!inWorld_ || isKinematic_) return;
    // Velocities are cleared so that the body does not resume its old motion when woken.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { body_->activate(true); }

}  // namespace qx::platform
