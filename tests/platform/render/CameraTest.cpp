/*
 * Checks the camera's mapping between world, screen and viewport space, and the choice of the main
 * camera. A table of poses drives a fixture that builds a fresh world and camera for each test;
 * points are projected and brought back, or met again by a ray. A round trip would still pass if
 * both directions shared an error, so other tests pin absolute pixels on targets of known size.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/World.h"

using namespace qx::platform;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

struct Pose {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
};

const Pose kPoses[] = {
    {"AtOrigin", {0, 0, 0}, {0, 0, 0}, false},
    {"TurnedAndTilted", {3, 1.6f, -2}, {20, 135, 0}, false},
    {"Rolled", {-1, 5, 4}, {-35, 290, 15}, false},
    {"Orthographic", {2, 2, 2}, {30, 45, 0}, true},
};

class CameraMath : public ::testing::TestWithParam<Pose> {
protected:
    qx::test::World world;
    Camera* camera = nullptr;
    void SetUp() override {
        GameObject* go = world.Create("Camera");
        go->transform().SetPosition(GetParam().position);
        go->transform().SetEulerAngles(GetParam().euler);
        camera = &go->AddComponent<Camera>();
        // The target fixes the picture's size whatever window exists; 640 x 480 puts the centre at
        // 320, 240.
        camera->targetTexture = RenderTexture::Create(640, 480);
        camera->orthographic = GetParam().orthographic;
        camera->fieldOfView = 50;
    }
};

TEST_P(CameraMath, WorldToScreenAndBackReturnsThePoint) {
    const Transform& t = camera->transform();
    // Built from the camera's own axes, so the points lie in front of it in every pose: one on the
    // axis, one near and off it, one far away.
    const Vector3 points[] = {t.position() + t.forward() * 5.0f, t.position() + t.forward() * 2.0f + t.right() * 0.7f - t.up() * 0.3f,
                              t.position() + t.forward() * 40.0f + t.up() * 9.0f};
    for (const Vector3& p : points) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        // The screen point carries its depth in z; without it the way back would have no single
        // answer.
        ExpectNear(camera->ScreenToWorldPoint(s), p, 2e-3f, "screen round trip");
        const Vector3 v = camera->WorldToViewportPoint(p);
        ExpectNear(camera->ViewportToWorldPoint(v), p, 2e-3f, "viewport round trip");
        // Depth is measured along forward, not straight to the point: the second point has z = 2
        // although it is about 2.14 away.
        EXPECT_NEAR(s.z, glm::dot(p - t.position(), t.forward()), 1e-3f) << "z is the distance in front";
    }
}

TEST_P(CameraMath, ARayThroughAScreenPointPassesThroughTheWorldPointThere) {
    const Transform& t = camera->transform();
    const Vector3 p = t.position() + t.forward() * 6.0f + t.right() * 1.5f + t.up() * 0.5f;
    const Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(p));
    // Projects p onto the ray, so GetPoint below gives the ray's nearest point to p, and a ray
    // that misses shows up as a difference. This needs a unit direction, which is checked last.
    const float along = glm::dot(p - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), p, 2e-3f, "ray through the point");
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
}

TEST_P(CameraMath, TheCentreOfTheScreenLooksStraightAhead) {
    const Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(ray.direction, camera->transform().forward(), 1e-5f, "centre ray");
    const Vector3 s = camera->WorldToScreenPoint(camera->transform().position() + camera->transform().forward() * 3.0f);
    EXPECT_NEAR(s.x, 320.0f, 1e-2f);
    EXPECT_NEAR(s.y, 240.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraMath, ::testing::ValuesIn(kPoses), [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, ScreenAxesRunRightAndUpFromTheBottomLeft) {
    qx::test::World world;
    Camera& camera = world.Add<Camera>("Camera");
    camera.targetTexture = RenderTexture::Create(200, 100);
    // The camera stands at the origin looking along +Z, and the picture's centre is 100, 50, so a
    // point to the right and above must exceed both.
    const Vector3 rightUp = camera.WorldToScreenPoint({1, 1, 5});
    EXPECT_GT(rightUp.x, 100.0f);
    EXPECT_GT(rightUp.y, 50.0f);
    // The vertical field of view spans the picture's height.
    const float halfHeight = 5.0f * std::tan(glm::radians(30.0f));
    // At depth 5, half of a 60 degree view reaches 5 * tan(30°), about 2.89, which must land
    // exactly on the top edge, and its negative on the bottom one.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, halfHeight, 5}).y, 100.0f, 1e-2f);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, -halfHeight, 5}).y, 0.0f, 1e-2f);
}

TEST(Camera, ARectDrawsIntoPartOfTheTarget) {
    qx::test::World world;
    Camera& camera = world.Add<Camera>("Camera");
    camera.targetTexture = RenderTexture::Create(400, 200);
    // The right half of 400 x 200 is a 200 x 200 square starting at x = 200. Its centre is
    // therefore 300 in screen pixels, which count across the whole target, but 0.5 in the
    // viewport, which counts within the rect.
    camera.rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(camera.pixelWidth(), 200);
    EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
    const Vector3 centre = camera.WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, 300.0f, 1e-2f);
    const Vector3 v = camera.ScreenToViewportPoint(centre);
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    qx::test::World world;
    Camera& other = world.Add<Camera>("Other");
    // An enabled camera without the tag does not stand in as main.
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* a = world.Create("A");
    a->SetTag("MainCamera");
    Camera& first = a->AddComponent<Camera>();
    GameObject* b = world.Create("B");
    b->SetTag("MainCamera");
    Camera& second = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    // The second camera stays enabled itself; its inactive object is enough to rule it out, here
    // and in allCameras.
    b->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&other});
}

}  // namespace
