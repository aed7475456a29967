#include <gtest/gtest.h>

#include <map>

#include "component/CameraDevice.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "support/World.h"
#include "world/Item.h"

using namespace qx;
using namespace qx::platform;

namespace {

// Counts the pictures each camera was asked to draw.
class CountingBackend final : public RenderBackend {
public:
    bool drawsPixels() const override { return false; }
    void RenderFrame(RenderWorld&) override {}
    void RenderCamera(RenderWorld&, Camera& camera) override { ++pictures[&camera]; }
    bool ReadPixels(const RenderTexture*, int, int, int, int, Texture2D&, int, int) override { return false; }
    void ReleaseTarget(RenderTexture&) override {}
    std::map<const Camera*, int> pictures;
};

struct Installed {
    CountingBackend backend;
    Installed() { RenderBackend::SetCurrent(&backend); }
    ~Installed() { RenderBackend::SetCurrent(nullptr); }
};

component::CameraDevice& MakeCamera(test::World& world) {
    GameObject* go = world.Create("Camera");
    go->AddComponent<world::Item>();
    auto& device = go->AddComponent<component::CameraDevice>();
    device.deviceName = "Web Camera";
    device.deviceType = 3;
    device.cam = &world.Create("Lens", &go->transform())->AddComponent<Camera>();
    device.cam->SetEnabled(false);  // it draws only when the device takes a picture
    return device;
}

}  // namespace

TEST(CameraDevice, TheFirstPictureComesTwoSecondsAfterItIsPickedThenFpsTimesASecondUntilStopped) {
    test::World world;
    Installed render;
    auto& camera = MakeCamera(world);
    world.Frame();
    const int& pictures = render.backend.pictures[camera.Cam()];

    camera.OnDeviceStart();
    world.Advance(1.95);
    EXPECT_EQ(pictures, 0);
    world.Advance(0.1);
    EXPECT_EQ(pictures, 1);
    world.Advance(1.0);
    // About ten a second: each wait ends on the first frame after its tenth of a second.
    EXPECT_GE(pictures, 9);
    EXPECT_LE(pictures, 11);
    camera.OnDeviceStop();
    EXPECT_FALSE(camera.Capturing());
    const int stopped = pictures;
    world.Advance(3);
    EXPECT_EQ(pictures, stopped);

    // Picked again, it waits its two seconds again; a rate of nothing takes one a second.
    camera.fps = 0;
    camera.OnDeviceStart();
    camera.OnDeviceStart();
    world.Advance(1.9);
    EXPECT_EQ(pictures, stopped);
    world.Advance(3.2);
    EXPECT_EQ(pictures, stopped + 4) << "at 2, 3, 4 and 5 seconds, from one sequence";
}

TEST(Device, IsListedUnderItsCustomNameWhileItHasOne) {
    test::World world;
    auto& camera = MakeCamera(world);
    world.Frame();
    EXPECT_EQ(camera.DeviceName(), "Web Camera");
    camera.customName = "Door";
    EXPECT_EQ(camera.DeviceName(), "Door");
    camera.customName.clear();
    EXPECT_EQ(camera.DeviceName(), "Web Camera");
    EXPECT_EQ(camera.Id(), camera.GetComponent<world::Item>()->Id());
    EXPECT_EQ(camera.DeviceType(), 3);
}
