/*
 * Drops boxes on a floor and checks the collision notices that both sides get: how many, in what
 * order, naming which collider and body, and with what impulse. Recorder components keep the
 * notices as text, while ImpactProbe keeps the numbers of a first landing. The later tests cover a
 * collider on a child object, an object destroyed from inside its own notice, and overlaps in
 * which neither side is free to move.
 */
#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "PhysicsScene.h"

using namespace qx::platform;
using qx::test::Recorder;
using qx::test::World;

namespace {

// Remembers the body's velocity before each step, and what the first contact did to it.
struct ImpactProbe : Component {
    Rigidbody* body = nullptr;
    // Overwritten at every step; beforeHit keeps the value that belongs to the impact.
    Vector3 before{0, 0, 0};
    Vector3 beforeHit{0, 0, 0};
    Vector3 impulse{0, 0, 0};
    Vector3 change{0, 0, 0};
    Vector3 relative{0, 0, 0};
    int contacts = 0;
    bool hit = false;
    // Runs ahead of the step's solving, while the collision notice comes after it. The difference
    // between the two velocities is thus what this one step did, gravity included.
    void FixedUpdate() override { before = body->velocity(); }
    void OnCollisionEnter(const Collision& c) override {
        // A box that bounces may enter again; only the first landing is measured.
        if (hit) return;
        hit = true;
        impulse = c.impulse;
        beforeHit = before;
        change = body->velocity() - before;
        relative = c.relativeVelocity;
        contacts = c.contactCount();
    }
};

}  // namespace

TEST(Collision, ImpulseOfALandingMatchesMassTimesTheChangeOfVelocity) {
    struct Case {
        float mass, height;
    };
    // Masses from 0.2 to 40 and drops from 0.5 to 4, so that a wrong scale in either shows up.
    for (const Case c : {Case{1, 2}, Case{5, 4}, Case{0.2f, 1}, Case{40, 0.5f}}) {
        World world;
        qx::test::Ground(world);
        // The box is 1 tall, so its underside starts exactly c.height above the floor.
        Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 0.5f + c.height, 0}, {0.5f, 1, 0.5f}, c.mass);
        auto& probe = box.gameObject().AddComponent<ImpactProbe>();
        probe.body = &box;
        // The longest drop, 4 units, takes about 0.9 s.
        world.Advance(2);
        // Without a hit the probe's fields are still zero, and the comparisons below would mean
        // nothing.
        ASSERT_TRUE(probe.hit) << c.mass;
        // What the contact did: the change of velocity less the step's own gravity.
        const Vector3 byContact = (probe.change - Physics::gravity() * 0.02f) * c.mass;
        EXPECT_GT(probe.impulse.y, 0) << c.mass;
        // For 5 kg dropped from 4 units the speed is about 8.9, so the impulse should be near 44.
        EXPECT_NEAR(glm::length(probe.impulse), glm::length(byContact), 0.1f * glm::length(byContact)) << c.mass;
        EXPECT_GT(probe.contacts, 0);
        // The ground's velocity less the falling box's: upwards, about the fall speed.
        EXPECT_NEAR(probe.relative.y, -probe.beforeHit.y, 0.1f * -probe.beforeHit.y) << c.mass;
    }
}

TEST(Collision, EnterOnceStayWhileTouchingExitOnceOnBothSides) {
    World world;
    Recorder& ground = qx::test::Ground(world).gameObject().AddComponent<Recorder>();
    // Its underside is half a unit up, so it lands after about 0.32 s and lies on the floor for
    // the rest of the second.
    Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 1, 0});
    Recorder& boxLog = box.gameObject().AddComponent<Recorder>();
    world.Advance(1);
    EXPECT_EQ(ground.Count("CollisionEnter:Box"), 1);
    EXPECT_EQ(boxLog.Count("CollisionEnter:Ground"), 1);
    EXPECT_GE(boxLog.Count("CollisionStay:Ground"), 5);
    // The enter comes before the stays, and nothing else was heard earlier.
    EXPECT_EQ(boxLog.log.front(), "CollisionEnter:Ground");
    EXPECT_EQ(boxLog.lastCollider, ground.GetComponent<BoxCollider>());
    EXPECT_EQ(boxLog.lastBody, nullptr);  // the ground is static
    EXPECT_EQ(ground.lastBody, &box);

    // Lifted out of contact by code. In the 0.1 s that follows it falls only about 0.05, so it
    // cannot land again and the enter count must stay at 1.
    box.transform().SetPosition({0, 5, 0});
    world.Advance(0.1);
    EXPECT_EQ(ground.Count("CollisionExit:Box"), 1);
    EXPECT_EQ(boxLog.Count("CollisionExit:Ground"), 1);
    EXPECT_EQ(boxLog.Count("CollisionEnter:Ground"), 1);
}

TEST(Collision, AChildColliderTellsItsOwnObjectAndItsBodysObject) {
    World world;
    Recorder& ground = qx::test::Ground(world).gameObject().AddComponent<Recorder>();
    GameObject* parent = world.Create("Parent");
    parent->transform().SetPosition({0, 2, 0});
    auto& body = parent->AddComponent<Rigidbody>();
    Recorder& parentLog = parent->AddComponent<Recorder>();
    GameObject* foot = parent->CreateChild("Foot");
    // Foot has no body of its own, so its box belongs to the body on Parent. That is why both
    // objects are told of the landing.
    auto& footBox = foot->AddComponent<BoxCollider>();
    Recorder& footLog = foot->AddComponent<Recorder>();
    world.Advance(1.5);
    EXPECT_EQ(footLog.Count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(parentLog.Count("CollisionEnter:Ground"), 1);
    // The other side is named after the object that holds the collider, Foot, while the body it is
    // given is the parent's.
    EXPECT_EQ(ground.Count("CollisionEnter:Foot"), 1);
    EXPECT_EQ(ground.lastBody, &body);
    EXPECT_EQ(ground.lastCollider, &footBox);
}

TEST(Collision, DestroyingAnObjectDuringItsOwnNoticeIsSafeAndEndsItsContacts) {
    struct SelfDestruct : Component {
        bool immediate = false;
        int enters = 0;
        void OnCollisionEnter(const Collision&) override {
            ++enters;
            // With DestroyImmediate this component goes away while its own handler is still
            // running, so no member may be touched after the call.
            if (immediate) DestroyImmediate(&gameObject());
            else Destroy(&gameObject());
        }
    };
    for (bool immediate : {false, true}) {
        World world;
        Recorder& ground = qx::test::Ground(world).gameObject().AddComponent<Recorder>();
        Rigidbody& bomb = qx::test::LooseBox(world, "Bomb", {0, 1, 0});
        // A second listener on the same object, added before the one that destroys it.
        bomb.gameObject().AddComponent<Recorder>();
        bomb.gameObject().AddComponent<SelfDestruct>().immediate = immediate;
        // Turns false once the object is gone, so it can still be asked afterwards, when the
        // reference bomb can no longer be used.
        Ref<GameObject> bombObject(&bomb.gameObject());
        // A bystander 3 units away. That it comes to rest at y = 0.5 shows the step went on
        // properly for the others.
        Rigidbody& other = qx::test::LooseBox(world, "Other", {3, 1, 0});
        world.Advance(1.5);
        EXPECT_FALSE(bombObject) << immediate;
        EXPECT_EQ(ground.Count("CollisionEnter:Bomb"), 1) << immediate;
        // Recorder takes the name through the collider, so the exit has to be told while Bomb can
        // still be read.
        EXPECT_EQ(ground.Count("CollisionExit:Bomb"), 1) << immediate;
        EXPECT_NEAR(other.transform().position().y, 0.5f, 0.02f);
    }
}

TEST(Collision, StaticAndKinematicColliderOverlapsReportNothing) {
    World world;
    Recorder& ground = qx::test::Ground(world).gameObject().AddComponent<Recorder>();
    Rigidbody& sunk = qx::test::LooseBox(world, "Sunk", {0, 0, 0});
    // Set before the first step, so the box never meets the floor as a free body.
    sunk.SetIsKinematic(true);
    // Overlaps both the floor and the kinematic box, which adds a static pair and a mixed one.
    qx::test::StaticBox(world, "Overlapping", {0, 0, 0}, {1, 1, 1});
    world.Advance(0.5);
    EXPECT_TRUE(ground.log.empty());
}
