/*
 * Loads joints with weight and with steady forces, and checks when they hold, when they give way
 * and where the bodies come to rest. Fixed joints are tried against the world and against a
 * kinematic host, with finite and infinite break forces. A spring has to hang a body at the
 * stretch its weight calls for, and a hinge has to stop at its limit. Recorder counts the break
 * notices, and Push supplies a load that can be changed between calls to Advance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"
#include "PhysicsScene.h"

using namespace qx::platform;
using qx::test::ExpectNear;
using qx::test::Recorder;
using qx::test::World;

namespace {

struct Push : Component {
    Rigidbody* body = nullptr;
    Vector3 force{0, 0, 0};
    // A force acts for one step only, so it is added again at each one to make a steady load.
    void FixedUpdate() override { body->AddForce(force); }
};

}  // namespace

TEST(FixedJoint, HoldsBelowItsBreakForceAndBreaksAboveItWithOneNotice) {
    struct Case {
        float mass;        // kg hanging from the world: a load of about 9.81 N per kg
        float breakForce;  // N
        bool breaks;
    };
    // The loads are about 9.8, 9.8, 29.4 and 981 N. The third pair breaks only if the mass counts,
    // the fourth holds only if infinity means no limit.
    const Case cases[] = {{1, 20, false}, {1, 5, true}, {3, 25, true}, {100, Mathf::Infinity, false}};
    for (const Case& c : cases) {
        World world;
        Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 5, 0}, {1, 1, 1}, c.mass);
        Recorder& log = box.gameObject().AddComponent<Recorder>();
        // With no connected body the joint ties the box to the world at the place where it stands.
        auto& joint = box.gameObject().AddComponent<FixedJoint>();
        joint.SetBreakForce(c.breakForce);
        world.Advance(1);
        if (c.breaks) {
            EXPECT_EQ(log.CountPrefix("JointBreak:"), 1) << c.breakForce;
            EXPECT_EQ(box.GetComponent<FixedJoint>(), nullptr) << "the broken joint is destroyed";
            // A free fall of one second covers about 4.9 units, so the box is far below 3 if it
            // was really let go.
            EXPECT_LT(box.transform().position().y, 3.0f);
            // "JointBreak:" has 11 characters, and what follows is the force. There is no floor in
            // this world, so no collision notice can come first.
            const float reported = std::stof(log.log.front().substr(11));
            EXPECT_GT(reported, c.breakForce);
        } else {
            EXPECT_EQ(log.CountPrefix("JointBreak:"), 0) << c.breakForce;
            EXPECT_NE(box.GetComponent<FixedJoint>(), nullptr);
            ExpectNear(box.transform().position(), {0, 5, 0}, 0.01f);
            // The joint carries the weight, so its force points up. The reference may be used only
            // in this branch, since a broken joint has been destroyed.
            EXPECT_NEAR(joint.currentForce().y, 9.81f * c.mass, 0.05f * 9.81f * c.mass);
        }
    }
}

TEST(FixedJoint, APartHeldByAMovingHostFollowsItUntilALoadTearsItOut) {
    World world;
    Rigidbody& host = qx::test::LooseBox(world, "Case", {0, 2, 0}, {2, 2, 2}, 10);
    host.SetIsKinematic(true);
    // The case's top is at y = 2 + 1 = 3, and the part is 0.4 high, so at 3.2 it sits exactly on
    // it.
    Rigidbody& part = qx::test::LooseBox(world, "Part", {0, 3.2f, 0}, {0.4f, 0.4f, 0.4f}, 0.5f);
    Recorder& log = part.gameObject().AddComponent<Recorder>();
    auto& joint = part.gameObject().AddComponent<FixedJoint>();
    joint.SetConnectedBody(&host);
    joint.SetBreakForce(200);
    auto& push = part.gameObject().AddComponent<Push>();
    push.body = &part;

    // Fifty steps of 0.02 take the host 1 unit along x, one small move for each physics step.
    for (int i = 0; i < 50; ++i) {
        host.MovePosition(host.position() + Vector3(0.02f, 0, 0));
        world.Frame(0.02);
    }
    // Lets the part come to rest before its place is compared.
    world.Advance(0.2);
    ExpectNear(part.transform().position(), {1, 3.2f, 0}, 0.01f);
    push.force = {0, 150, 0};  // with its weight, under the limit
    world.Advance(0.5);
    EXPECT_EQ(log.CountPrefix("JointBreak:"), 0);
    // Less the weight of about 5 N this leaves some 395 N on the joint, nearly twice its limit of
    // 200.
    push.force = {0, 400, 0};
    world.Advance(0.5);
    EXPECT_EQ(log.CountPrefix("JointBreak:"), 1);
    // Torn loose, the part flies off upwards, well past its old height of 3.2.
    EXPECT_GT(part.transform().position().y, 3.5f);
}

TEST(FixedJoint, AnUnbreakableJointNeverBreaks) {
    World world;
    Rigidbody& host = qx::test::LooseBox(world, "Case", {0, 2, 0}, {2, 2, 2});
    host.SetIsKinematic(true);
    Rigidbody& part = qx::test::LooseBox(world, "Part", {0, 3.2f, 0}, {0.4f, 0.4f, 0.4f});
    Recorder& log = part.gameObject().AddComponent<Recorder>();
    auto& joint = part.gameObject().AddComponent<FixedJoint>();
    joint.SetConnectedBody(&host);
    joint.SetBreakForce(200);
    // A step with the finite limit in force, so the change below has to reach a joint that is
    // already at work.
    world.Frame(0.02);
    joint.SetBreakForce(Mathf::Infinity);  // glued
    auto& push = part.gameObject().AddComponent<Push>();
    push.body = &part;
    // 500 times the earlier limit of 200.
    push.force = {0, 1e5f, 0};
    world.Advance(1);
    EXPECT_EQ(log.CountPrefix("JointBreak:"), 0);
    EXPECT_NE(part.GetComponent<FixedJoint>(), nullptr);
    EXPECT_NEAR(part.transform().position().y, 3.2f, 0.05f);
}

TEST(SpringJoint, CarriesABodyToTheAnchorAndHangsItBelowByItsWeight) {
    // The carrying spring's own numbers; the light part would make an explicit spring blow up.
    for (float mass : {1.0f, 0.05f, 5.0f}) {
        World world;
        qx::test::Ground(world);
        Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, mass);
        // The box settles on the floor before the spring is tied to it.
        world.Advance(0.5);
        GameObject* dragger = world.Create("Dragger");
        // The dragger is tied on at the box's own position and moved away only after a frame, so
        // the spring starts with no stretch and pulls at the box's centre.
        dragger->transform().SetPosition(box.position());
        dragger->AddComponent<Rigidbody>().SetIsKinematic(true);
        auto& spring = dragger->AddComponent<SpringJoint>();
        // At 100 N per unit the weights of 1, 0.05 and 5 kg stretch it by about 0.098, 0.005 and
        // 0.49.
        spring.SetSpring(100);
        spring.SetDamper(5);
        spring.SetConnectedBody(&box);
        // Drag takes the swing out, so that the box hangs still within the 3 s below.
        box.SetDrag(10);
        box.SetAngularDrag(5);
        world.Frame(0.02);
        dragger->transform().SetPosition({1, 2, 0});
        world.Advance(3);
        // The stretch that holds the weight: m g / k.
        ExpectNear(box.transform().position(), {1, 2 - mass * 9.81f / 100, 0}, 0.03f);
        // Shows that the box is at rest there and not just swinging past.
        EXPECT_LT(glm::length(box.velocity()), 0.05f) << mass;
    }
}

TEST(HingeJoint, ALidSwingsDownToItsLimitAndReportsItsAngle) {
    World world;
    // A lid hinged along its back edge (the X axis through z = 0), lying flat.
    Rigidbody& lid = qx::test::LooseBox(world, "Lid", {0, 1, 0.5f}, {1, 0.05f, 1});
    auto& hinge = lid.gameObject().AddComponent<HingeJoint>();
    hinge.SetAxis({1, 0, 0});
    // In the lid's own space: its centre is at z = 0.5, so the hinge line lies at z = 0 in the
    // world, at y = 1.
    hinge.SetAnchor({0, 0, -0.5f});
    hinge.SetUseLimits(true);
    hinge.SetLimits({-10, 45});
    // The pose in which the hinge is made counts as angle zero, before any step has run.
    EXPECT_EQ(hinge.angle(), 0.0f);
    world.Frame(0.02);
    // One step of gravity turns a lid of this length by only about a third of a degree.
    EXPECT_NEAR(hinge.angle(), 0.0f, 0.5f);
    world.Advance(3);
    // Its free edge fell: a positive turn about +X takes +Z down.
    EXPECT_NEAR(hinge.angle(), 45.0f, 2.0f);
    // Measures the lid's own rotation, so the angle the hinge reports is checked against the body.
    EXPECT_LT(Angle(lid.transform().rotation(), AngleAxis(45, {1, 0, 0})), 2.0f);
    // The hinge line stayed put.
    ExpectNear(lid.transform().TransformPoint({0, 0, -0.5f}), {0, 1, 0}, 0.01f);
}
