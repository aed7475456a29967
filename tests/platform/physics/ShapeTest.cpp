/*
 * Checks collider shapes by simulation and by direct query. Bodies with different colliders are
 * dropped onto the ground or a triangle quad and judged by the height at which their object's
 * origin settles. Closest points and bounds are read from boxes and a sphere without advancing
 * time, and a character controller is walked frame by frame. Each test builds its own World and
 * sets up its objects before advancing it, so nothing in the scene carries over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "PhysicsScene.h"

using namespace qx::platform;
using qx::test::ExpectNear;
using qx::test::World;

namespace {

// Corners of a unit cube around the origin. The convex mesh case passes them with an empty index
// list, so its shape comes from the points alone and it rests like the plain box.
std::vector<Vector3> CubeVertices() {
    return {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
            {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
}

}  // namespace

TEST(Shapes, EveryKindOfColliderRestsAtItsOwnHeight) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> build;
        float restingY;  // of the object's origin
    };
    const Case cases[] = {
        {"box", [](GameObject& go) { go.AddComponent<BoxCollider>(); }, 0.5f},
        {"offset box",
         [](GameObject& go) {
             auto& b = go.AddComponent<BoxCollider>();
             // Raising the centre by half the box's height puts its underside at the object's
             // origin, hence the expected 0.
             b.SetCenter({0, 0.5f, 0});
         },
         0.0f},
        {"scaled box",
         [](GameObject& go) {
             go.transform().SetLocalScale({2, 2, 2});
             go.AddComponent<BoxCollider>();
         },
         1.0f},
        {"sphere", [](GameObject& go) { go.AddComponent<SphereCollider>().SetRadius(0.4f); }, 0.4f},
        {"lying capsule",
         [](GameObject& go) {
             auto& c = go.AddComponent<CapsuleCollider>();
             // Lying along X, only the radius is below the origin, so it rests at 0.3.
             c.SetDirection(CapsuleCollider::Direction::X);
             c.SetRadius(0.3f);
         },
         0.3f},
        {"standing capsule",
         [](GameObject& go) {
             go.AddComponent<CapsuleCollider>().SetRadius(0.3f);
             // A capsule balanced on its round end could tip over and settle at its radius; frozen
             // rotation keeps it upright at half its height.
             go.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
         },
         1.0f},
        {"convex mesh", [](GameObject& go) { go.AddComponent<MeshCollider>().SetMesh(CubeVertices(), {}); }, 0.5f},
    };
    for (const Case& c : cases) {
        World world;
        qx::test::Ground(world);
        GameObject* go = world.Create(c.name);
        go->transform().SetPosition({0, 3, 0});
        c.build(*go);
        // The standing capsule brings its own constrained body, which must be kept; the others get
        // a default one here, once their collider exists.
        if (!go->GetComponent<Rigidbody>()) go->AddComponent<Rigidbody>();
        world.Advance(3);
        EXPECT_NEAR(go->transform().position().y, c.restingY, 0.02f) << c.name;
    }
}

TEST(Shapes, BodiesRestOnAStaticTriangleMesh) {
    World world;
    GameObject* floor = world.Create("Floor");
    // Index order decides which side is the front: for 0, 2, 1 the edges (20, 0, 20) and (20, 0,
    // 0) have the cross product (0, 400, 0), which points up at the falling bodies.
    auto& mesh = floor->AddComponent<MeshCollider>();
    // A 20 x 20 quad facing up at y = 0.
    mesh.SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    Rigidbody& box = qx::test::LooseBox(world, "Box", {1, 2, 1});
    GameObject* ball = world.Create("Ball");
    ball->transform().SetPosition({-2, 2, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    world.Advance(3);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST(Shapes, ClosestPointAndBoundsFollowTheVolume) {
    World world;
    BoxCollider& box = qx::test::StaticBox(world, "Box", {0, 0, 0}, {2, 2, 2});
    ExpectNear(box.ClosestPoint({5, 0, 0}), {1, 0, 0}, 1e-3f);
    // Outside on two axes, the point is clamped on both to the half size of 1 and lands on an
    // edge.
    ExpectNear(box.ClosestPoint({3, 3, 0}), {1, 1, 0}, 1e-3f);
    ExpectNear(box.ClosestPoint({0.5f, 0, 0}), {0.5f, 0, 0}, 1e-6f);  // inside: itself
    GameObject* go = world.Create("Ball");
    go->transform().SetPosition({0, 10, 0});
    auto& ball = go->AddComponent<SphereCollider>();
    ball.SetRadius(1);
    ExpectNear(ball.ClosestPoint({0, 15, 0}), {0, 11, 0}, 1e-3f);

    BoxCollider& plank = qx::test::StaticBox(world, "Plank", {3, 0, 0}, {4, 1, 1});
    plank.transform().SetRotation(Euler(0, 90, 0));
    Bounds b = plank.bounds();
    ExpectNear(b.center, {3, 0, 0}, 1e-4f);
    // A quarter turn about Y swaps the X and Z extents. No time is advanced, so the bounds must
    // follow the transform at once.
    ExpectNear(b.size(), {1, 1, 4}, 1e-3f);
    // Changing the box at run time reshapes it.
    plank.SetSize({4, 3, 1});
    EXPECT_NEAR(plank.bounds().size().y, 3.0f, 1e-3f);
}

TEST(Shapes, SimpleMoveFallsToTheGroundAndWalks) {
    World world;
    qx::test::Ground(world);
    GameObject* go = world.Create("Walker");
    go->transform().SetPosition({0, 3, 0});
    auto& controller = go->AddComponent<CharacterController>();
    world.Frame(0.02);
    // 100 frames of 0.02 s at speed 1 cover the 2 units expected in x, falling included.
    for (int i = 0; i < 100; ++i) {
        controller.SimpleMove({1, 5, 0});  // the vertical part is ignored
        world.Frame(0.02);
    }
    EXPECT_TRUE(controller.isGrounded());
    EXPECT_NEAR(go->transform().position().y, 1.0f + controller.skinWidth(), 0.02f);
    EXPECT_NEAR(go->transform().position().x, 2.0f, 0.05f);
}
