/*
 * Asks the physics world questions with rays, swept balls and overlap spheres, and compares the
 * answers with distances worked out from the scene. Most scenes are static boxes on the Z axis
 * with the ray starting at the origin, so a box at z with depth d is met at z - d / 2. Most tests
 * never advance the world, so the queries have to see colliders as code has just placed them.
 * Masks, triggers, compound bodies and texture coordinates each have a test of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "PhysicsScene.h"

using namespace qx::platform;
using qx::test::ExpectNear;
using qx::test::World;

namespace {

// Three thin walls across the +Z axis at z = 2, 4 and 6, on layers 0, 8 and 9.
struct Walls {
    BoxCollider* near;
    BoxCollider* middle;
    BoxCollider* far;
};
// Each wall is 0.2 thick, so a ray from the origin meets them at 1.9, 3.9 and 5.9.
Walls MakeWalls(World& world) {
    Walls w;
    w.near = &qx::test::StaticBox(world, "Near", {0, 0, 2}, {2, 2, 0.2f});
    w.middle = &qx::test::StaticBox(world, "Middle", {0, 0, 4}, {2, 2, 0.2f});
    // Near stays on layer 0, which a new object has, so the mask ~1u leaves out just that wall.
    w.middle->gameObject().SetLayer(Layers::kFitted);
    w.far = &qx::test::StaticBox(world, "Far", {0, 0, 6}, {2, 2, 0.2f});
    w.far->gameObject().SetLayer(9);
    return w;
}

}  // namespace

TEST(Raycast, HonoursLayerMasksAndMaximumDistance) {
    World world;
    Walls walls = MakeWalls(world);
    struct Case {
        std::uint32_t mask;
        float maxDistance;
        BoxCollider* expected;
        float distance;
    };
    // The expected distance is read only where a wall is expected; the rows with nullptr are
    // misses.
    const Case cases[] = {
        {Physics::AllLayers, 100, walls.near, 1.9f},
        {~1u, 100, walls.middle, 3.9f},
        {1u << 9, 100, walls.far, 5.9f},
        {LayerMask::GetMask({"Fitted"}), 100, walls.middle, 3.9f},
        {Physics::AllLayers, 1.5f, nullptr, 0},  // short of the first wall
        {~1u, 3.0f, nullptr, 0},                 // past the first wall, short of the second
        {0, 100, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask);
        EXPECT_EQ(found, c.expected != nullptr) << c.mask << " " << c.maxDistance;
        // After a miss there is no hit to look at, and a wrong answer has already been reported
        // above.
        if (!found || !c.expected) continue;
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        ExpectNear(hit.point, {0, 0, c.distance}, 1e-3f);
        // The normal faces back towards the ray's origin.
        ExpectNear(hit.normal, {0, 0, -1}, 1e-3f);
        EXPECT_EQ(hit.transform(), &c.expected->transform());
    }
    // A ray from inside a wall does not hit that wall, and the direction's length does not matter.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 2}, {0, 0, 10}, hit));
    EXPECT_EQ(hit.collider, walls.middle);
}

TEST(Raycast, RaycastAllListsEveryHitNearestFirstAndIgnoreRaycastIsLeftOut) {
    World world;
    Walls walls = MakeWalls(world);
    walls.near->gameObject().SetLayer(Layers::kIgnoreRaycast);
    // With no mask given the default one applies, which lacks the ignored layer, so Near is
    // missing from the list.
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, walls.middle);
    EXPECT_EQ(hits[1].collider, walls.far);
    // Naming all layers brings Near back.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers).size(), 3u);
}

TEST(Raycast, TriggersAreSkippedUnlessAsked) {
    World world;
    BoxCollider& zone = qx::test::StaticBox(world, "Zone", {0, 0, 2}, {2, 2, 0.2f});
    zone.SetIsTrigger(true);
    BoxCollider& wall = qx::test::StaticBox(world, "Wall", {0, 0, 4}, {2, 2, 0.2f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &wall);
    // The trigger mode given here counts for this one call. The zone stands in front of the wall,
    // so it is now the first hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, &zone);
    // Changes what calls without a trigger mode do, as the repeated plain call shows.
    Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &zone);
}

TEST(Raycast, SeesObjectsMovedByCodeAndBodiesOfCompoundColliders) {
    World world;
    GameObject* carrier = world.Create("Carrier");
    auto& body = carrier->AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    GameObject* handle = carrier->CreateChild("Handle");
    // Carrier has no collider of its own. The unit box 5 ahead of it has its near face at z = 4.5.
    handle->transform().SetLocalPosition({0, 0, 5});
    auto& box = handle->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_EQ(hit.rigidbody(), &body);
    // For a collider that belongs to a body, the hit's transform is the body's, not that of the
    // child holding the box.
    EXPECT_EQ(hit.transform(), &carrier->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // No frame runs before the next ray, so the query itself has to take in the move, and the
    // child's with it: 10 + 5 - 0.5 = 14.5.
    carrier->transform().SetPosition({0, 0, 10});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
}

TEST(Raycast, MeshCollidersReportTheTextureCoordinateAtTheHit) {
    World world;
    // A 2 x 2 quad facing -Z at z = 3, texture coordinates running with x and y.
    std::vector<Vector3> quad = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    std::vector<Vector2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    GameObject* screen = world.Create("Screen");
    screen->transform().SetPosition({0, 0, 3});
    auto& mesh = screen->AddComponent<MeshCollider>();
    // Two triangles share the diagonal from corner 0 to corner 2. Their corners run so that both
    // face -Z, towards the rays.
    mesh.SetMesh(quad, {0, 2, 1, 0, 3, 2}, uv);

    // A cube hull on a body, texture coordinates running with x and y on its -Z face.
    std::vector<Vector3> cube = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                 {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    // The back corners repeat the front ones' coordinates; the rays below meet only the front
    // face.
    std::vector<Vector2> cubeUv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}};
    GameObject* block = world.Create("Block");
    block->transform().SetPosition({10, 0, 3});
    block->AddComponent<Rigidbody>().SetIsKinematic(true);
    // Only the front and back faces are listed as triangles, two each.
    block->AddComponent<MeshCollider>().SetMesh(cube, {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7}, cubeUv);

    struct Case {
        Vector3 origin;
        Vector2 uv;
        float distance;
    };
    // On the quad the coordinate is (x + 1) / 2, so x = 0.5 gives 0.75 and y = -0.5 gives 0.25. On
    // the cube it is the local x + 0.5: 10.25 - 10 + 0.5 = 0.75, with the face at 3 - 0.5 = 2.5.
    const Case cases[] = {
        {{0, 0, 0}, {0.5f, 0.5f}, 3},
        {{0.5f, -0.5f, 0}, {0.75f, 0.25f}, 3},
        {{-0.9f, 0.8f, 0}, {0.05f, 0.9f}, 3},
        {{10.25f, 0.25f, 0}, {0.75f, 0.75f}, 2.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, {0, 0, 1}, hit)) << c.origin.x;
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-3f) << c.origin.x;
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-3f) << c.origin.x;
        EXPECT_GE(hit.triangleIndex, 0);
    }
    // A mesh with a bad index keeps its good triangles.
    MeshCollider& broken = world.Create("Broken")->AddComponent<MeshCollider>();
    // The quad has four corners, so index 9 points to none and the second triangle is dropped.
    broken.SetMesh(quad, {0, 2, 1, 0, 3, 9}, uv);
    // Counts indices, not triangles: one triangle is left.
    EXPECT_EQ(broken.triangles().size(), 3u);
}

TEST(Overlap, OverlapSphereFindsEachColliderOnceWithinReachAndLayers) {
    World world;
    qx::test::StaticBox(world, "Inside", {0, 0, 0}, {1, 1, 1});
    qx::test::StaticBox(world, "Touching", {2.4f, 0, 0}, {1, 1, 1});  // its near face at 1.9
    qx::test::StaticBox(world, "Outside", {5, 0, 0}, {1, 1, 1});
    // Spans y = 1 to 2, so it is in reach and only a mask can leave it out.
    BoxCollider& other = qx::test::StaticBox(world, "OtherLayer", {0, 1.5f, 0}, {1, 1, 1});
    other.gameObject().SetLayer(9);
    // A body of two colliders counts each collider once.
    GameObject* pair = world.Create("Pair");
    pair->transform().SetPosition({0, 0, -1.5f});
    // Two balls of radius 0.25 at x = -0.3 and 0.3 do not touch each other, and both lie within
    // reach of the sphere.
    for (float x : {-0.3f, 0.3f}) {
        GameObject* part = pair->CreateChild("Half");
        part->transform().SetLocalPosition({x, 0, 0});
        part->AddComponent<SphereCollider>().SetRadius(0.25f);
    }
    // Added after the children, so the body has to take up colliders that already exist.
    pair->AddComponent<Rigidbody>().SetIsKinematic(true);

    // Sorted so that the order in which colliders are found does not matter; repeats are kept,
    // which is how a collider listed twice would show.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2)),
              (std::vector<std::string>{"Half", "Half", "Inside", "OtherLayer", "Touching"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2, ~(1u << 9))),
              (std::vector<std::string>{"Half", "Half", "Inside", "Touching"}));
    // Its lowest point is at y = 2.5, far above the box beneath it, whose top is at 0.5.
    EXPECT_EQ(names(Physics::OverlapSphere({5, 3, 0}, 0.5f)), std::vector<std::string>{});
}

TEST(SphereCast, StopsWhereTheBallFirstTouches) {
    World world;
    // Near face at z = 4.5, sides at x = -2 and 2. The second cast, at x = 2.6 with radius 0.5,
    // reaches only to 2.1.
    BoxCollider& wall = qx::test::StaticBox(world, "Wall", {0, 0, 5}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider, &wall);
    // The distance is how far the ball's centre travels, 4.5 - 0.5, while the point lies on the
    // wall's face.
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.02f);
    // Beside the wall, just out of reach.
    EXPECT_FALSE(Physics::SphereCast({2.6f, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
}

TEST(Queries, ARayStartingJustOutsideABoxStillHitsIt) {
    qx::test::World world;
    // From a thousandth of a unit, where a start could be taken for one inside the box, up to a
    // plainly clear one.
    for (float gap : {0.001f, 0.01f, 0.02f, 0.05f, 0.5f}) {
        GameObject* box = world.Create("Box");
        box->AddComponent<BoxCollider>().SetSize({1, 1, 1});
        // A step with the box in place before the ray is cast.
        world.Frame(0.02);
        RaycastHit hit;
        // The box's face is at z = 0.5; the probe starts `gap` above it, inside Bullet's margin.
        ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, 0.1f, 0.5f + gap), Vector3(0, 0, -1), hit, 1.0f)) << gap;
        // The distance must be that to the true face, not to one shifted by the margin.
        EXPECT_NEAR(hit.distance, gap, 1e-3f) << gap;
        EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
        // Removed at once, so the next round's box, made at the same place, stands alone.
        DestroyImmediate(box);
    }
}
