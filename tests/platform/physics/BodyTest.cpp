/*
 * Steps small physics scenes and compares where the bodies end up with values worked out by hand.
 * Each test builds a fresh World, adds boxes through the scene helpers or by hand, and runs it
 * with Frame for a single step or Advance for a longer time. Positions are read from the
 * transforms, which the simulation writes back after moving the bodies. Exact rules are checked
 * after one step of 0.02 seconds with narrow tolerances, resting contacts after a few seconds with
 * wider ones.
 */
#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "PhysicsScene.h"

using namespace qx::platform;
using qx::test::ExpectNear;
using qx::test::World;

TEST(Rigidbody, ABoxDroppedOnTheGroundComesToRestOnIt) {
    World world;
    qx::test::Ground(world);
    Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 3, 0});
    // A fall of 2.5 metres takes about 0.7 seconds; the remaining time lets the box settle and
    // fall asleep.
    world.Advance(4);
    ExpectNear(box.transform().position(), {0, 0.5f, 0}, 0.02f);
    EXPECT_LT(Angle(box.transform().rotation(), IdentityRotation()), 0.5f);
    EXPECT_LT(glm::length(box.velocity()), 0.05f);
    EXPECT_TRUE(box.IsSleeping());
}

TEST(Rigidbody, KinematicBodyStaysWhereCodePutsItAndPushesWhatItMeets) {
    World world;
    Rigidbody& platform = qx::test::LooseBox(world, "Platform", {0, 0, 0}, {4, 0.2f, 4});
    // There is no ground here, so a dynamic body would fall; staying put shows that gravity leaves
    // a kinematic one alone.
    platform.SetIsKinematic(true);
    world.Advance(1);
    ExpectNear(platform.transform().position(), {0, 0, 0}, 1e-5f);
    EXPECT_EQ(glm::length(platform.velocity()), 0.0f);

    // Moved by MovePosition, it carries a box resting on it upwards.
    Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 0.6f, 0}, {0.5f, 0.5f, 0.5f});
    world.Advance(1);
    const float rest = box.transform().position().y;
    // The platform's top is at 0.1 and the box's half height is 0.25, which puts its centre at
    // 0.35.
    EXPECT_NEAR(rest, 0.35f, 0.03f);
    // Fifty steps of 0.02 metres lift the platform by 1 metre in one second, and the box has to
    // rise by the same amount.
    for (int i = 0; i < 50; ++i) {
        platform.MovePosition(platform.position() + Vector3(0, 0.02f, 0));
        world.Frame(0.02);
    }
    EXPECT_NEAR(platform.transform().position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(box.transform().position().y, rest + 1.0f, 0.05f);
}

TEST(Rigidbody, TransformMovedByCodeMovesTheBodyAndTheBodyMovesTheTransform) {
    World world;
    Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 10, 0});
    world.Frame(0.02);
    EXPECT_LT(box.transform().position().y, 10.0f);
    box.transform().SetPosition({5, 20, 0});
    // The first frame already gave the box some falling speed, which would otherwise add to the
    // single step worked out below. From rest, the speed becomes 9.81 × 0.02 and the box then
    // moves by that speed × 0.02, about 0.004 metres.
    box.SetVelocity({0, 0, 0});
    world.Frame(0.02);
    // One step of free fall from the new place.
    ExpectNear(box.transform().position(), {5, 20 - 9.81f * 0.02f * 0.02f, 0}, 1e-3f);
}

TEST(Rigidbody, FrozenRotationStaysFrozenUnderTorque) {
    struct Twister : Component {
        Rigidbody* body = nullptr;
        // Adds torque at every fixed step, so the freeze must hold against a lasting push and not
        // just a single one.
        void FixedUpdate() override { body->AddTorque({50, 80, -30}); }
    };
    World world;
    qx::test::Ground(world);
    Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 0.5f, 0});
    box.SetConstraints(RigidbodyConstraints::FreezeRotation);
    box.gameObject().AddComponent<Twister>().body = &box;
    // A glancing push that would tip it over, too.
    box.AddForceAtPosition({0, 0, 200}, {0, 1, 0}, ForceMode::Impulse);
    world.Advance(2);
    EXPECT_LT(Angle(box.transform().rotation(), IdentityRotation()), 1e-3f);
    EXPECT_EQ(glm::length(box.angularVelocity()), 0.0f);
}

TEST(Rigidbody, FrozenPositionAxesHoldWhileTheOthersMove) {
    World world;
    Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 5, 0});
    box.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ);
    box.SetVelocity({1, 3, 3});
    world.Advance(1);
    // At 1 metre per second for one second, x reaches 1. Neither the starting speeds of 3 nor
    // gravity moves the frozen axes.
    ExpectNear(box.transform().position(), {1, 5, 0}, 0.02f);
}

TEST(Rigidbody, ForceModesChangeVelocityByTheirOwnRules) {
    struct Case {
        ForceMode mode;
        Vector3 amount;
        Vector3 expected;  // velocity after one step, 2 kg body, no gravity
    };
    // Force and Acceleration act over the step of 0.02 seconds, the other two at once. Only Force
    // and Impulse divide by the mass of 2: 10 × 0.02 / 2 = 0.1 and 10 / 2 = 5, against 10 × 0.02 =
    // 0.2 and a plain 3.
    const Case cases[] = {
        {ForceMode::Force, {10, 0, 0}, {10 * 0.02f / 2, 0, 0}},
        {ForceMode::Acceleration, {10, 0, 0}, {10 * 0.02f, 0, 0}},
        {ForceMode::Impulse, {10, 0, 0}, {5, 0, 0}},
        {ForceMode::VelocityChange, {0, 0, 3}, {0, 0, 3}},
    };
    for (const Case& c : cases) {
        World world;
        Physics::SetGravity({0, 0, 0});
        Rigidbody& box = qx::test::LooseBox(world, "Box", {0, 0, 0}, {1, 1, 1}, 2);
        box.SetAngularDrag(0);
        world.Frame(0.02);
        box.AddForce(c.amount, c.mode);
        world.Frame(0.02);
        ExpectNear(box.velocity(), c.expected, 1e-4f);
    }
}

TEST(Rigidbody, ZeroGravityLeavesBodiesFloatingAndDragSlowsThem) {
    World world;
    Physics::SetGravity({0, 0, 0});
    EXPECT_EQ(Physics::gravity(), Vector3(0, 0, 0));
    Rigidbody& still = qx::test::LooseBox(world, "Still", {0, 3, 0});
    Rigidbody& slowed = qx::test::LooseBox(world, "Slowed", {5, 3, 0});
    slowed.SetDrag(10);
    slowed.SetVelocity({1, 0, 0});
    world.Frame(0.02);
    // One step of drag: v / (1 + drag × dt).
    EXPECT_NEAR(slowed.velocity().x, 1.0f / 1.2f, 1e-3f);
    world.Advance(2);
    ExpectNear(still.transform().position(), {0, 3, 0}, 1e-5f);
    // Each step divides the speed by 1.2, which takes it below 0.01 after 26 steps; two seconds
    // hold 100.
    EXPECT_LT(slowed.velocity().x, 0.01f);
}

TEST(Rigidbody, ExplosionPushesAwayAndUpAndFadesWithDistance) {
    World world;
    Physics::SetGravity({0, 0, 0});
    Rigidbody& near = qx::test::LooseBox(world, "Near", {2, 0, 0});
    Rigidbody& far = qx::test::LooseBox(world, "Far", {-6, 0, 0});
    Rigidbody& outside = qx::test::LooseBox(world, "Outside", {0, 0, 20});
    world.Frame(0.02);
    for (Rigidbody* b : {&near, &far, &outside}) b->AddExplosionForce(10, {0, 0, 0}, 10, 1, ForceMode::Impulse);
    // The velocities are read without another frame, as an impulse changes them right away.
    EXPECT_GT(near.velocity().x, 0);
    EXPECT_GT(near.velocity().y, 0);  // thrown upwards by the modifier
    EXPECT_LT(far.velocity().x, 0);
    // At 6 of 10 metres the far box gets 0.4 of the push, half as much as the near one. The box at
    // 20 metres is out of range.
    EXPECT_GT(glm::length(near.velocity()), glm::length(far.velocity()));
    EXPECT_EQ(outside.velocity(), Vector3(0, 0, 0));
    // At 2 of 10 metres the push is 0.8 of the full 10 N·s on 1 kg.
    EXPECT_NEAR(glm::length(near.velocity()), 8.0f, 1e-3f);
}

TEST(Rigidbody, ChildCollidersMakeOneCompoundBodyWithItsCentreOfMassBetweenThem) {
    World world;
    qx::test::Ground(world);
    GameObject* dumbbell = world.Create("Dumbbell");
    dumbbell->transform().SetPosition({0, 2, 0});
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = dumbbell->CreateChild("End");
        end->transform().SetLocalPosition({x, 0, 0});
        end->AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    }
    // Added after the children, so the body has to gather colliders that already exist below it.
    auto& body = dumbbell->AddComponent<Rigidbody>();
    world.Advance(3);
    // The centre of mass is in the body's own space: it stays at zero although the object itself
    // rests at a height of 0.25.
    ExpectNear(body.centerOfMass(), {0, 0, 0}, 1e-4f);
    // Both ends rest on the floor, level.
    EXPECT_NEAR(dumbbell->transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(Angle(dumbbell->transform().rotation(), IdentityRotation()), 1.0f);
}

TEST(Rigidbody, ColliderAddedBeforeTheBodyJoinsItAndLeavesWhenTheBodyGoes) {
    World world;
    qx::test::Ground(world);
    GameObject* go = world.Create("Crate");
    go->transform().SetPosition({0, 2, 0});
    go->AddComponent<BoxCollider>();
    world.Frame(0.02);
    EXPECT_EQ(go->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    auto& body = go->AddComponent<Rigidbody>();
    // The collider joins as soon as the body is added, with no frame in between.
    EXPECT_EQ(go->GetComponent<BoxCollider>()->attachedRigidbody(), &body);
    world.Advance(2);
    EXPECT_NEAR(go->transform().position().y, 0.5f, 0.02f);
    // Without its body the collider is static again: a box dropped on it rests on top.
    Destroy(&body);
    // Lets the removal of the body take effect before the next box is dropped.
    world.Frame(0.02);
    Rigidbody& top = qx::test::LooseBox(world, "Top", {0, 3, 0});
    world.Advance(3);
    // The crate's top is at 1.0, and half the height of the box on it makes 1.5.
    EXPECT_NEAR(top.transform().position().y, 1.5f, 0.03f);
    EXPECT_NEAR(go->transform().position().y, 0.5f, 0.02f);
}

TEST(Rigidbody, LayerMatrixLetsIgnoredLayersPassThroughEachOther) {
    World world;
    const int ghosts = 9;
    Physics::IgnoreLayerCollision(ghosts, 0);
    // Asked with the layers the other way round, since the setting belongs to the pair and not to
    // an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, ghosts));
    qx::test::Ground(world);
    Rigidbody& ghost = qx::test::LooseBox(world, "Ghost", {0, 1, 0});
    ghost.gameObject().SetLayer(ghosts);
    Rigidbody& solid = qx::test::LooseBox(world, "Solid", {3, 1, 0});
    world.Advance(1.5);
    // Free fall for 1.5 seconds covers about 11 metres, so only a box that passed through the
    // ground can be this low.
    EXPECT_LT(ghost.transform().position().y, -2.0f);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
    // A layer changed while resting takes effect at once.
    solid.gameObject().SetLayer(ghosts);
    // A box at rest may be asleep, and a sleeping body would not start to fall by itself when its
    // layer changes.
    solid.WakeUp();
    world.Advance(1);
    EXPECT_LT(solid.transform().position().y, -1.0f);
}
