#pragma once

// The physics world's machinery. Only the physics sources include this (it brings in Bullet).

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PairTable.h"
#include "platform/scene/Object.h"

namespace qx::platform::detail {

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 ToVec(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion ToQuat(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

// What a Bullet collision object stands for (its user index); the user pointer is its Collider,
// or the Rigidbody for a compound body (or one without colliders). Its user index 2 holds its
// layers (one bit each), user index 3 the flags below; its broadphase group and mask are its
// layers and the layers they collide with.
enum ObjectKind : int { kNoKind = 0, kBodyObject = 1, kStaticObject = 2, kTriggerObject = 3, kControllerObject = 4 };
enum ObjectFlags : int {
    kDynamicFlag = 1,  // the solver moves it
    kTriggerFlag = 2,
    kMovingFlag = 4,   // a body, a trigger carried by one, or a controller
    kCarriedFlag = 8,  // a trigger carried by a body, which it must not see
    kCompoundFlag = 16,  // a body whose user pointer is the Rigidbody
};

inline bool SameVector(Vector3 a, Vector3 b) { return glm::length(a - b) <= 1e-6f * (1.0f + glm::length(a)); }

// Friction each object carries, so that the product Bullet forms for a pair is 0.6.
inline constexpr float kFriction = 0.7745967f;
// Contacts count from this separation on (metres), so touching shows before the shapes meet.
inline constexpr float kContactOffset = 0.01f;

class WorldImpl {
public:
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }

    // Components join and leave; changes are applied before the next step or query.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void JointChanged(Joint& joint);
    // Every collider at or below this object may belong to another body now.
    void CollidersBelowChanged(GameObject& root);

    void Step(float dt);
    // Applies pending changes and, with autoSyncTransforms, transforms moved by code; refreshes
    // bounding boxes that the last step left behind.
    void PrepareQueries();
    void SyncTransforms();

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);
    bool queriesHitTriggers = false;
    bool autoSyncTransforms = true;
    bool QueryTriggers(QueryTriggerInteraction interaction) const;

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const;
    // Whether any layer of one set collides with any layer of the other.
    bool LayerSetsCollide(std::uint32_t a, std::uint32_t b) const;

    // The collider a Bullet object's part stands for (index: a compound's child), or null.
    static Collider* ColliderOf(const btCollisionObject* object, int index);
    static bool IsCompoundBody(const btCollisionObject* object);
    // Where a collider's shape is in the world (centre and rotation).
    static btTransform ShapePose(const Collider& collider);

    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;

private:
    enum class Phase : std::uint8_t { Enter, Stay, Exit, Quiet };
    // A pair's notice for this step; a is the lower address. A collider that leaves the world
    // while notices go out is cleared from those still waiting (RemoveCollider).
    struct Touch {
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::uint32_t firstContact = 0, contactCount = 0;
        Vector3 impulse{0, 0, 0};           // on a
        Vector3 relativeVelocity{0, 0, 0};  // b's minus a's
        Phase phase = Phase::Stay;
        bool trigger = false;
    };
    struct RawContact {
        std::uint32_t touch;
        ContactPoint point;  // seen from a
    };
    struct Break {
        Ref<Joint> joint;
        float force;
    };

    static bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b);
    static void TickCallback(btDynamicsWorld* world, btScalar timeStep);
    void AfterSolve();

    // Structure.
    void Flush();
    void Reattach(Collider& c);
    void Detach(Collider& c);
    void AddStandalone(Collider& c, Rigidbody* carrier);
    void RemoveStandalone(Collider& c);
    void RebuildBody(Rigidbody& body);
    void RemoveBodyFromWorld(Rigidbody& body);
    void RebuildJoint(Joint& joint);
    void DropConstraint(Joint& joint);
    Rigidbody* FindBody(const Collider& c) const;
    void ApplyDamping(Rigidbody& body);
    // Puts an object into the world, filtered by the layers in its user index 2.
    void Insert(btCollisionObject& object);
    void Readd(btCollisionObject& object);
    std::uint32_t CollisionMask(std::uint32_t layers) const;

    // Poses.
    void SyncPoses(bool beforeStep);
    void SyncBody(Rigidbody& body, bool beforeStep);
    void SyncStandalone(Collider& c);
    void TeleportBody(Rigidbody& body);
    void WriteBack();
    void RunSprings(float dt);

    // Contacts and notices.
    void GatherContacts();
    void CheckJoints();
    void Dispatch();
    void DeliverTouch(const Touch& touch, const Collider* removed = nullptr, Rigidbody* removedBody = nullptr);
    // Ends every pair of a collider leaving the world (body: the one it belonged to), after the
    // exits of its that were already waiting to go out.
    void EndPairsOf(Collider& c, Rigidbody* body, std::vector<Touch> ended);
    Vector3 PointVelocityBeforeStep(const Collider& c, Vector3 point) const;

    PhysicsWorld& owner_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;  // outlives the world that calls it
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> standalone_;
    std::vector<Joint*> joints_;
    std::vector<Ref<Collider>> dirtyColliders_;
    std::vector<Ref<Rigidbody>> dirtyBodies_;
    std::vector<Ref<Joint>> dirtyJoints_;
    std::vector<Ref<Collider>> movedStatics_;

    PairTable pairs_;
    std::vector<Touch> touches_;
    std::vector<std::vector<Touch>*> delivering_;  // notice lists being sent, innermost last
    std::vector<RawContact> raw_;
    std::vector<ContactPoint> contacts_;
    std::vector<ContactPoint> flipped_;
    std::vector<std::uint32_t> counts_;
    std::vector<Break> breaks_;
    std::uint32_t stamp_ = 0;

    std::uint32_t matrix_[32];
    Vector3 gravity_{0, -9.81f, 0};
    float stepLength_ = 0.02f;
    bool aabbsStale_ = false;
    bool flushing_ = false;
    bool matrixChanged_ = false;
};

}  // namespace qx::platform::detail
