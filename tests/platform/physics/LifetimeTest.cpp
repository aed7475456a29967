/*
 * Takes bodies, hosts and colliders away while they are touching, joined or inside a trigger, and
 * checks that the remaining side hears of it exactly once. Each test first advances until the
 * contact or joint exists, then destroys, deactivates or reparents something, and looks at the
 * notices and positions that follow.
 */
#include <gtest/gtest.h>

#include "platform/physics/FixedJoint.h"
#include "platform/physics/Physics.h"
#include "PhysicsScene.h"

using namespace qx::platform;
using qx::test::Recorder;
using qx::test::World;

TEST(PhysicsLifetime, ABodyDestroyedInsideATriggerLeavesItOnce) {
    World world;
    qx::test::Ground(world);
    BoxCollider& zone = qx::test::StaticBox(world, "Zone", {0, 1, 0}, {4, 2, 4});
    zone.SetIsTrigger(true);
    Recorder& log = zone.gameObject().AddComponent<Recorder>();
    Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 0.5f, 0});
    world.Advance(0.5);
    ASSERT_EQ(log.Count("TriggerEnter:Box"), 1);
    // Asks for the removal; the exit notice is looked for only after the world has advanced.
    Destroy(&box.gameObject());
    world.Advance(0.5);
    EXPECT_EQ(log.Count("TriggerExit:Box"), 1);
    // No stay may follow the exit.
    EXPECT_EQ(log.log.back(), "TriggerExit:Box");
}

TEST(PhysicsLifetime, DestroyingAnotherObjectAtOnceDuringANoticeIsSafe) {
    // Whoever hears of A first destroys B at once, in the middle of the step's notices.
    struct Destroyer : Component {
        // Goes false with the object, so later stays of A do nothing.
        Ref<GameObject> victim;
        // Stay, not enter: A is already lying on the ground when the victim is chosen.
        void OnCollisionStay(const Collision& c) override {
            if (c.collider->gameObject().name() == "A" && victim) DestroyImmediate(victim.get());
        }
    };
    World world;
    BoxCollider& ground = qx::test::Ground(world);
    Recorder& log = ground.gameObject().AddComponent<Recorder>();
    auto& destroyer = ground.gameObject().AddComponent<Destroyer>();
    Rigidbody& a = qx::test::LooseBox(world, "A", {0, 0.5f, 0});
    Rigidbody& b = qx::test::LooseBox(world, "B", {2, 0.5f, 0});
    world.Advance(0.2);
    // B must have been heard entering, or the exit expected below would prove nothing.
    ASSERT_EQ(log.Count("CollisionEnter:B"), 1);
    destroyer.victim = &b.gameObject();
    world.Advance(0.5);
    EXPECT_FALSE(destroyer.victim);
    EXPECT_EQ(log.Count("CollisionExit:B"), 1);
    // A's contact must survive the removal of B in the middle of the same notices.
    EXPECT_EQ(log.Count("CollisionExit:A"), 0);
    EXPECT_NEAR(a.transform().position().y, 0.5f, 0.02f);
}

TEST(PhysicsLifetime, AJointWhoseHostGoesAwayLetsGoWithoutBreaking) {
    World world;
    qx::test::Ground(world);
    Rigidbody& host = qx::test::LooseBox(world, "Case", {0, 3, 0});
    host.SetIsKinematic(true);
    Rigidbody& part = qx::test::LooseBox(world, "Part", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
    Recorder& log = part.gameObject().AddComponent<Recorder>();
    part.gameObject().AddComponent<FixedJoint>().SetConnectedBody(&host);
    world.Advance(0.5);
    EXPECT_NEAR(part.transform().position().y, 4.0f, 0.01f);
    Destroy(&host.gameObject());
    world.Advance(2);
    // Falling from 4 takes under a second; then the part, 0.5 high, lies with its centre at 0.25.
    EXPECT_NEAR(part.transform().position().y, 0.25f, 0.02f);
    EXPECT_EQ(log.CountPrefix("JointBreak:"), 0);
    // A joint that breaks is destroyed, but one that lost its host stays on the object.
    EXPECT_NE(part.GetComponent<FixedJoint>(), nullptr);
}

TEST(PhysicsLifetime, DeactivatingABodyEndsItsContactsAndActivatingBringsItBack) {
    World world;
    Recorder& ground = qx::test::Ground(world).gameObject().AddComponent<Recorder>();
    Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 0.5f, 0});
    world.Advance(0.2);
    ASSERT_EQ(ground.Count("CollisionEnter:Box"), 1);
    box.gameObject().SetActive(false);
    // The exit is told within SetActive itself, with no step in between.
    EXPECT_EQ(ground.Count("CollisionExit:Box"), 1);
    // From y = 5 this ray ends at 0.5. It would meet the box's top at y = 1 but cannot reach the
    // floor.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.5f));
    box.gameObject().SetActive(true);
    RaycastHit hit;
    // The box is back for queries at once, before the next step.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 4.5f));
    EXPECT_EQ(hit.rigidbody(), &box);
    world.Advance(0.2);
    EXPECT_EQ(ground.Count("CollisionEnter:Box"), 2);
}

TEST(PhysicsLifetime, AColliderMovedUnderAnotherBodyBelongsToIt) {
    World world;
    // Without gravity only the velocity set below moves anything.
    Physics::SetGravity({0, 0, 0});
    Rigidbody& first = qx::test::LooseBox(world, "First", {0, 0, 0});
    Rigidbody& second = qx::test::LooseBox(world, "Second", {5, 0, 0});
    GameObject* handle = first.gameObject().CreateChild("Handle");
    handle->transform().SetLocalPosition({0, 1, 0});
    auto& box = handle->AddComponent<BoxCollider>();
    EXPECT_EQ(box.attachedRigidbody(), &first);
    // The handle keeps its place in the world, (0, 1, 0), though its new parent stands at x = 5.
    handle->transform().SetParent(&second.transform());
    EXPECT_EQ(box.attachedRigidbody(), &second);
    second.SetVelocity({0, 0, 1});
    world.Advance(1);
    // The handle went along with its new body; a ray finds it there.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 1, 1}, {1, 0, 0}, hit, 20));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_EQ(hit.collider, &box);
    EXPECT_EQ(hit.rigidbody(), &second);
    // The old body must not be dragged along.
    EXPECT_NEAR(first.transform().position().z, 0.0f, 1e-4f);
}
