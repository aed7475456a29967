/*
 * Walks a capsule through small box scenes and checks where it ends up. A test builds a floor or a
 * ledge, gets a player from MakePlayer, sets the walker's speed and advances the world. Each
 * physics step Walker turns that speed into one Move, and the test then reads the position,
 * velocity and flags off the controller. Expected positions follow from speed, time and the
 * capsule's radius of 0.4.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "PhysicsScene.h"
#include "platform/scene/Time.h"

using namespace qx::platform;
using qx::test::World;

namespace {

// Walks the controller at a fixed speed every physics step, falling under gravity as the room's
// player does (a constant push down while grounded).
struct Walker : Component {
    CharacterController* controller = nullptr;
    Vector3 speed{0, 0, 0};
    // Carried over from step to step, so a fall gathers speed until a landing resets it.
    float vertical = 0;
    int grounded = 0;
    void FixedUpdate() override {
        const float dt = Time::deltaTime();
        // Move takes a displacement, so the velocity is scaled by the step. isGrounded is read
        // afterwards and picks the vertical speed for the next step.
        controller->Move(Vector3(speed.x, vertical, speed.z) * dt);
        if (controller->isGrounded()) {
            // Not zero: the next Move has to press into the floor to find it again. A walk off an
            // edge therefore starts falling at 9.8, not from rest.
            vertical = -9.8f;
            ++grounded;
        } else {
            vertical -= 9.8f * dt;
        }
    }
};

struct Pusher : Component, IControllerColliderHitReceiver {
    std::vector<std::string> hit;
    void OnControllerColliderHit(const ControllerColliderHit& h) override {
        hit.push_back(h.collider->gameObject().name());
        Rigidbody* body = h.rigidbody();
        // Walls and floors have no body, and a kinematic one is not moved by forces. The last test
        // leaves out whatever was hit by moving down, so the player does not push what it stands
        // on.
        if (!body || body->isKinematic() || h.moveDirection.y < -0.3f) return;
        // The vertical part is dropped to keep the push level.
        body->AddForce(Vector3(h.moveDirection.x, 0, h.moveDirection.z) * 10.0f);
    }
};

struct Player {
    CharacterController* controller;
    Walker* walker;
};

// The position given is that of the feet; the object itself sits at the capsule's centre.
Player MakePlayer(World& world, Vector3 feet) {
    GameObject* go = world.Create("Player");
    go->SetTag("Player");
    // Half of the height of 2 set below. The tests subtract the same 1 to get back to the feet, so
    // the two must change together.
    go->transform().SetPosition(feet + Vector3(0, 1, 0));
    auto& controller = go->AddComponent<CharacterController>();
    controller.SetHeight(2);
    controller.SetRadius(0.4f);
    auto& walker = go->AddComponent<Walker>();
    walker.controller = &controller;
    return {&controller, &walker};
}

}  // namespace

TEST(CharacterController, StandsOnTheGround) {
    World world;
    qx::test::Ground(world);
    // Starts half a unit up, so the controller has to fall and land first.
    Player p = MakePlayer(world, {0, 0.5f, 0});
    world.Advance(1);
    EXPECT_TRUE(p.controller->isGrounded());
    // The capsule's foot rests on the floor, a skin's width above it.
    const float feet = p.controller->transform().position().y - 1;
    EXPECT_GT(feet, -0.01f);
    EXPECT_LT(feet, p.controller->skinWidth() + 0.01f);
    // Near zero although Walker keeps asking for 9.8 downwards: the velocity is that of the
    // movement made, not of the one asked for.
    EXPECT_LT(glm::length(p.controller->velocity()), 0.01f);
}

TEST(CharacterController, WalksIntoAWallWithoutPassingItAndSlidesAlongIt) {
    World world;
    qx::test::Ground(world);
    qx::test::StaticBox(world, "Wall", {3, 1, 0}, {1, 2, 10});  // its face at x = 2.5
    Player p = MakePlayer(world, {0, 0, 0});
    // In 2 s this asks for 10 units in x, which the wall cuts short, and 4 in z. The wall runs
    // from z = -5 to 5, so the player is still beside it at the end.
    p.walker->speed = {5, 0, 2};
    world.Advance(2);
    const Vector3 at = p.controller->transform().position();
    // The centre can come no nearer than its radius: 2.5 - 0.4 = 2.1. The next check allows for
    // the skin left between capsule and wall.
    EXPECT_LT(at.x, 2.5f - 0.4f + 1e-3f);
    EXPECT_GT(at.x, 2.5f - 0.4f - p.controller->skinWidth() - 0.02f);
    EXPECT_GT(at.z, 3.0f);  // it kept going along the wall
    EXPECT_TRUE(p.controller->isGrounded());
    EXPECT_TRUE(Has(p.controller->collisionFlags(), CollisionFlags::Sides));
}

TEST(CharacterController, ClimbsAStepButNotAWall) {
    struct Case {
        float height;
        bool climbs;
    };
    // One height below and one above what the controller climbs with its default settings.
    for (const Case c : {Case{0.2f, true}, Case{0.6f, false}}) {
        World world;
        qx::test::Ground(world);
        qx::test::StaticBox(world, "Step", {5, c.height / 2, 0}, {6, c.height, 4});  // from x = 2 to 8
        Player p = MakePlayer(world, {0, 0, 0});
        p.walker->speed = {3, 0, 0};
        // Free walking covers 3 * 1.5 = 4.5 units, past the near edge at 2 and well short of the
        // far one at 8.
        world.Advance(1.5);
        const Vector3 at = p.controller->transform().position();
        if (c.climbs) {
            EXPECT_GT(at.x, 2.5f) << c.height;
            EXPECT_NEAR(at.y - 1, c.height, p.controller->skinWidth() + 0.02f);
        } else {
            // Blocked, the centre stays a radius short of the step's face, at about x = 1.6, and
            // the feet stay on the floor.
            EXPECT_LT(at.x, 2.0f - 0.4f + 1e-3f) << c.height;
            EXPECT_LT(at.y - 1, 0.1f);
        }
    }
}

TEST(CharacterController, FallsOffAnEdge) {
    World world;
    // There is no ground below it, so the fall has no end.
    qx::test::StaticBox(world, "Ledge", {0, -0.5f, 0}, {4, 1, 4});  // ends at x = 2
    Player p = MakePlayer(world, {0, 0, 0});
    world.Advance(0.5);
    ASSERT_TRUE(p.controller->isGrounded());
    p.walker->speed = {4, 0, 0};
    // At 4 units a second the centre passes the edge after about half a second, which leaves most
    // of a second to fall.
    world.Advance(1.5);
    EXPECT_FALSE(p.controller->isGrounded());
    EXPECT_LT(p.controller->transform().position().y, -2.0f);
    EXPECT_LT(p.controller->velocity().y, -5.0f);
}

TEST(CharacterController, ReportsWhatItBumpsSoLooseBodiesCanBePushed) {
    World world;
    qx::test::Ground(world);
    // Half a unit wide and centred at y = 0.25, so it rests on the floor from the start.
    Rigidbody& crate = qx::test::LooseBox(world, "Crate", {2, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    Player p = MakePlayer(world, {0, 0, 0});
    auto& pusher = p.controller->gameObject().AddComponent<Pusher>();
    p.walker->speed = {2, 0, 0};
    world.Advance(2);
    EXPECT_NE(std::find(pusher.hit.begin(), pusher.hit.end(), "Crate"), pusher.hit.end());
    EXPECT_NE(std::find(pusher.hit.begin(), pusher.hit.end(), "Ground"), pusher.hit.end());
    // It began at x = 2, so it was pushed by at least half a unit.
    EXPECT_GT(crate.transform().position().x, 2.5f);
    // Never through it: the crate stays ahead of the capsule.
    EXPECT_GT(crate.transform().position().x - p.controller->transform().position().x, 0.4f + 0.25f - 0.05f);
}

TEST(CharacterController, TriggersSeeTheController) {
    World world;
    qx::test::Ground(world);
    BoxCollider& door = qx::test::StaticBox(world, "Door", {3, 1, 0}, {1, 2, 2});
    // As a trigger the door no longer blocks, and the player can walk through it.
    door.SetIsTrigger(true);
    auto& log = door.gameObject().AddComponent<qx::test::Recorder>();
    Player p = MakePlayer(world, {0, 0, 0});
    p.walker->speed = {3, 0, 0};
    // Nine units of walking: in at x = 2.5, out at 3.5, and still on the floor, which ends at x =
    // 10.
    world.Advance(3);
    EXPECT_EQ(log.Count("TriggerEnter:Player"), 1);
    EXPECT_EQ(log.Count("TriggerExit:Player"), 1);
}
