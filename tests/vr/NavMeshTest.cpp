#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Transform.h"
#include "support/World.h"
#include "vr/NavMesh.h"
#include "vr/NavMeshAgent.h"

using namespace qx;
using namespace qx::platform;

namespace {

// A 20 m square floor with a wall across the middle (x from -6 to 6 at z = 0): the only ways from
// one side to the other are round its ends.
struct WallRig {
    test::World world;
    GameObject* level;
    std::unique_ptr<vr::NavMesh> mesh;

    WallRig() {
        level = world.Create("Level");
        GameObject* floor = world.Create("Floor", &level->transform());
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>().SetSize({20, 1, 20});
        GameObject* wall = world.Create("Wall", &level->transform());
        wall->transform().SetPosition({0, 1.5f, 0});
        wall->AddComponent<BoxCollider>().SetSize({12, 3, 0.4f});
        mesh = vr::NavMesh::Build(vr::NavMesh::CollectBoxes(*level));
    }
};

float PathLength(const std::vector<Vector3>& path) {
    float length = 0;
    for (std::size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
    return length;
}

}  // namespace

TEST(NavMesh, ARouteToSomeoneBehindAWallGoesRoundItsEnd) {
    WallRig rig;
    ASSERT_NE(rig.mesh, nullptr);
    const std::vector<Vector3> path = rig.mesh->FindPath({0, 0, -3}, {0, 0, 3});
    ASSERT_GE(path.size(), 3u) << "a straight line would go through the wall";
    EXPECT_NEAR(path.back().z, 3, 0.3f);
    // Every corner in between lies beyond one end of the wall.
    for (std::size_t i = 1; i + 1 < path.size(); ++i) EXPECT_GT(std::fabs(path[i].x), 6) << "corner " << i;
    EXPECT_GT(PathLength(path), 12);
    // Nothing walkable on top of the wall: it is too tall to climb.
    Vector3 onMesh;
    EXPECT_TRUE(rig.mesh->SamplePosition({0, 0, -3}, 0.5f, onMesh));
    EXPECT_FALSE(rig.mesh->SamplePosition({0, 3.0f, 0}, 0.3f, onMesh));
}

TEST(NavMesh, AnAgentReachesThePlayerBehindTheWallWithoutCrossingIt) {
    WallRig rig;
    ASSERT_NE(rig.mesh, nullptr);
    auto& agent = rig.world.Add<vr::NavMeshAgent>("Enemy");
    agent.navMesh = rig.mesh.get();
    agent.speed = 4;
    agent.stoppingDistance = 0.5f;
    ASSERT_TRUE(agent.Warp({0, 0, -3}));
    agent.SetDestination({0, 0, 3});
    float lastZ = agent.transform().position().z;
    bool crossed = false;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        rig.world.Frame();
        const Vector3 p = agent.transform().position();
        // Crossing z = 0 happens only beyond an end of the wall.
        if ((lastZ < 0) != (p.z < 0)) {
            crossed = true;
            EXPECT_GT(std::fabs(p.x), 6) << "went through the wall at x = " << p.x;
        }
        lastZ = p.z;
    }
    EXPECT_TRUE(crossed);
    EXPECT_LT(glm::distance(agent.transform().position(), Vector3(0, 0, 3)), 0.8f);
}

TEST(NavMesh, NothingToWalkOnBuildsNoMesh) {
    EXPECT_EQ(vr::NavMesh::Build(vr::NavMesh::Geometry{}), nullptr);
}
