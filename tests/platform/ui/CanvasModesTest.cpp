#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/UiFixture.h"

using namespace qx::platform;
using qx::test::UiWorld;

namespace {

Camera& MainCamera(UiWorld& world) {
    GameObject* go = world.Create("Main Camera");
    go->SetTag("MainCamera");
    return go->AddComponent<Camera>();
}

void TapScreen(UiWorld& world, Vector2 point) {
    Input::state().Tap(point);
    world.Frame();
    world.Frame();
}

// Touches reach this canvas only at the texture coordinate it was last handed, as a screen in the
// room drawn from a texture would hand it.
struct TextureRaycaster : GraphicRaycaster {
    Vector2 uv{0, 0};
    bool inRange = false;

    bool Point(Vector3& world) const {
        if (!inRange) return false;
        auto& rt = GetComponent<Canvas>()->rectTransform();
        Rect r = rt.rect();
        world = rt.TransformPoint(Vector3(r.min() + uv * r.size(), 0));
        return true;
    }
    void Raycast(const PointerEventData&, std::vector<RaycastResult>& results) override {
        Vector3 world;
        if (Point(world)) RaycastWorldPoint(*GetComponent<Canvas>(), world, 0, Vector3(0, 0, 0), results);
    }
    bool PointerToWorld(const PointerEventData&, Vector3& world) const override { return Point(world); }
};

}  // namespace

TEST(CanvasModes, AWorldCanvasIsTouchedThroughTheMainCamera) {
    UiWorld world;
    MainCamera(world);  // at the origin, looking along +Z
    Canvas& canvas = world.MakeCanvas("Monitor");
    canvas.SetRenderMode(RenderMode::WorldSpace);
    canvas.rectTransform().SetSizeDelta({200, 100});
    canvas.transform().SetPosition({0, 0, 5});
    canvas.transform().SetLocalScale({0.01f, 0.01f, 0.01f});  // 2 m × 1 m
    Button& button = UiWorld::MakeButton(canvas, "Start", {0, 0}, {100, 50});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    TapScreen(world, {640, 360});  // the middle of the screen looks at the middle of the canvas
    EXPECT_EQ(clicks, 1);
    TapScreen(world, {1200, 360});
    EXPECT_EQ(clicks, 1);

    // Seen from behind, graphics are not hit.
    canvas.transform().SetRotation(Euler(0, 180, 0));
    TapScreen(world, {640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST(CanvasModes, ACanvasDrawnIntoATextureIsReachedOnlyThroughItsOwnRaycaster) {
    UiWorld world;
    MainCamera(world);
    GameObject* cameraObject = world.Create("Display Camera");
    Camera& displayCamera = cameraObject->AddComponent<Camera>();
    displayCamera.targetTexture = RenderTexture::Create(400, 300);
    Canvas& canvas = world.MakeCanvas("Screen");
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&displayCamera);
    EXPECT_NEAR(canvas.rectTransform().rect().width, 400, 1e-3f);  // the camera's picture
    EXPECT_FALSE(canvas.onScreen());
    Button& button = UiWorld::MakeButton(canvas, "OK", {100, 50}, {100, 50});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    const Vector2 buttonPixel = UiWorld::Center(button);  // (300, 200) in the texture

    TapScreen(world, buttonPixel);
    EXPECT_EQ(clicks, 0);  // the screen shows no such canvas

    auto& raycaster = canvas.gameObject().AddComponent<TextureRaycaster>();
    raycaster.inRange = true;
    raycaster.uv = Vector2(300.0f / 400.0f, 200.0f / 300.0f);
    TapScreen(world, {10, 10});  // wherever the finger is, the texture point decides
    EXPECT_EQ(clicks, 1);
    raycaster.inRange = false;
    TapScreen(world, buttonPixel);
    EXPECT_EQ(clicks, 1);
}
