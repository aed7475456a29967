/*
 * Puts monitors, textured panels, a projector and shared wall screens through power, zoom, damage,
 * deletion and touch, and checks where the interface ends up. The helpers assemble a screen while
 * it is detached, wire its references, and only then bring it to life. Connecting a screen to a
 * running board places the system's interface under that screen's canvas, and losing the screen
 * has to hand it back to the board. Zooming turns the canvas into a full-screen overlay and stops
 * the main camera from drawing, and leaving the zoom must restore both. Textured screens and
 * projectors also need a display manager, which draws their canvas with a separate camera into a
 * texture.
 */
#include <gtest/gtest.h>

#include "Computer.h"
#include "component/DisplayManager.h"
#include "component/LightProjector.h"
#include "component/Monitor.h"
#include "component/MonitorRaycaster.h"
#include "component/MonitorReceiver.h"
#include "component/Projector.h"
#include "component/TexturedMonitor.h"
#include "platform/input/Input.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFixture.h"

using namespace qx;
using namespace qx::platform;
using component::Display;
using component::Monitor;
using component::TexturedMonitor;
using test::Computer;

namespace {

Camera& MainCamera(Vector3 at = {0, 0, 0}) {
    GameObject* go = GameObject::Create("Main Camera");
    // The tag is what makes Camera::main() find this camera, and ScreenPointOf depends on that
    // lookup.
    go->SetTag("MainCamera");
    go->transform().SetPosition(at);
    return go->AddComponent<Camera>();
}

// The parts every kind of screen shares: a canvas with the system's place, a no-signal picture
// and a zoom zone.
template <class T>
T& Dress(std::unique_ptr<GameObject>& go, Transform& canvasParent, Vector2 canvasSize) {
    // The object must already carry a T before it is dressed.
    T& display = *go->GetComponent<T>();
    go->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // The canvas hangs under canvasParent, which need not be the screen object itself: the plain
    // monitor passes a scaled child, the others their own transform.
    GameObject* canvasObject = canvasParent.gameObject().CreateChild<RectTransform>("Canvas");
    auto& canvas = canvasObject->AddComponent<Canvas>();
    canvas.rectTransform().SetSizeDelta(canvasSize);
    GameObject* screen = canvasObject->CreateChild<RectTransform>("Screen");
    // Stretched over the whole canvas, so an interface placed inside it has the full picture area.
    RectTransform::Of(*screen)->Stretch();
    display.screenCanvas = RectTransform::Of(*screen);
    GameObject* noSignal = canvasObject->CreateChild<RectTransform>("No Signal");
    // The no-signal picture and the zoom zone both start inactive, so a test that later finds one
    // active knows that the screen switched it on.
    noSignal->SetActive(false);
    display.noSignal = noSignal;
    GameObject* zoom = go->CreateChild("Zoom");
    zoom->SetActive(false);
    display.trigger = zoom;
    display.brokenScreenMaterial = Material::Create("Unlit");
    return display;
}

Monitor& MakeMonitor(Vector3 at) {
    auto [go, monitor] = test::Detached<Monitor>("Monitor", "Monitor", at, {0.5f, 0.3f, 0.05f}, 3);
    GameObject* point = go->CreateChild("Point");
    point->transform().SetLocalPosition({0, 0, -0.03f});
    // One canvas unit becomes a millimetre: the 500 by 300 canvas covers 0.5 by 0.3 m, exactly the
    // front of the body. The 0.03 m offset puts it just ahead of that front, which lies at 0.025
    // m.
    point->transform().SetLocalScale(Vector3(0.001f));
    monitor->point = &point->transform();
    // The field is cleared on purpose: the canvas that the zoom test finds here after a frame must
    // have been looked up by the monitor.
    Dress<Monitor>(go, point->transform(), {500, 300}).canvas = nullptr;
    // Child 0 is the canvas that Dress has just made, the only child of the point.
    point->GetChild(0)->GetComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    test::Live(std::move(go));
    return *monitor;
}

// A panel facing −Z whose collider is the quad's own mesh, with its texture coordinates.
TexturedMonitor& MakeTexturedMonitor(Vector3 at, bool meshCollider = true) {
    auto [go, monitor] = test::Detached<TexturedMonitor>("TV", "Untagged", at, {0.8f, 0.5f, 0.05f}, 3);
    auto panel = MakePrimitive(PrimitiveType::Quad, "Panel");
    panel->SetTag("Monitor");
    panel->transform().SetLocalPosition({0, 0, -0.03f});
    // 0.8 by 0.48 m for 800 by 480 pixels, so a pixel is a square millimetre and the picture is
    // not distorted.
    panel->transform().SetLocalScale({0.8f, 0.48f, 1});
    const Mesh& quad = *panel->GetComponent<MeshFilter>()->sharedMesh();
    if (meshCollider) {
        // Passing the texture coordinates lets a hit on this collider be turned into a place on
        // the picture. The box in the other branch has none, so there the place has to come from
        // the hit position.
        panel->AddComponent<MeshCollider>().SetMesh(quad.vertices(), quad.triangles(), quad.uv());
    } else {
        panel->AddComponent<BoxCollider>().SetSize({1, 1, 0.001f});
    }
    monitor->screen = panel->GetComponent<Renderer>();
    monitor->screenRenderer = panel->GetComponent<Renderer>();
    monitor->screenMaterial = Material::Create("Unlit");
    // The panel is moved away here, so everything taken from it has to be read before this line.
    go->AddChild(std::move(panel));
    monitor->screenWidth = 800;
    monitor->screenHeight = 480;
    Dress<TexturedMonitor>(go, go->transform(), {800, 480});
    test::Live(std::move(go));
    return *monitor;
}

component::DisplayManager& MakeDisplayManager() {
    return GameObject::Create("Display Manager")->AddComponent<component::DisplayManager>();
}

// The screen pixel showing texture coordinate uv of a quad panel.
Vector2 ScreenPointOf(const Renderer& panel, Vector2 uv) {
    // A quad spans -0.5 to 0.5 in its own space while uv runs from 0 to 1, hence the shift by
    // half. For example, uv (0.25, 0.75) is the local point (-0.25, 0.25, 0).
    const Transform& t = panel.transform();
    const Vector3 world = t.TransformPoint(Vector3(uv.x - 0.5f, uv.y - 0.5f, 0));
    return Vector2(Camera::main()->WorldToScreenPoint(world));
}

void TapScreen(test::World& world, Vector2 point) {
    // The tap is queued first and then given two frames to play out, so callers can count clicks
    // as soon as this returns.
    Input::state().Tap(point);
    world.Frame();
    world.Frame();
}

}  // namespace

TEST(Screen, PoweringOffShowsNoSignalFromTwoToFourSecondsUnlessPoweredAgain) {
    test::World world;
    test::MakeMain();
    Computer pc(world);
    pc.AddKit();
    Monitor& monitor = MakeMonitor({0, 1, 1});
    world.Frame();
    pc.board.ConnectMonitor(monitor);
    pc.board.Switch();
    ASSERT_TRUE(monitor.Power());
    world.Advance(1);
    EXPECT_FALSE(monitor.noSignal->activeSelf());

    pc.board.PowerOff(false);
    // Each row holds the seconds to advance and whether the picture should then show. Added up,
    // the checks fall at 1.9, 2.1, 3.8, 4.1 and 7.1 s after power-off, close to both edges of the
    // window from 2 to 4 s and well after it.
    const double marks[][2] = {{1.9, 0}, {0.2, 1}, {1.7, 1}, {0.3, 0}, {3, 0}};
    for (const auto& m : marks) {
        world.Advance(m[0]);
        EXPECT_EQ(monitor.noSignal->activeSelf(), m[1] != 0) << "after " << m[0];
    }

    pc.board.Switch();
    pc.board.PowerOff(false);
    // Power returns half a second before the picture would be due. The 4 s that follow run to 5.5
    // s after the power-off, so a pending picture that had not been cancelled would have had time
    // to appear.
    world.Advance(1.5);
    pc.board.Switch();
    world.Advance(4);
    EXPECT_FALSE(monitor.noSignal->activeSelf()) << "powered again within the window: no picture";
    pc.board.PowerOff(false);
    world.Advance(2.5);
    EXPECT_TRUE(monitor.noSignal->activeSelf());
    // No frame runs between this and the check, so switching on must hide the picture at once.
    pc.board.Switch();
    EXPECT_FALSE(monitor.noSignal->activeSelf()) << "power cancels a picture already shown";
}

TEST(Screen, ZoomingInAndOutRestoresTheCanvasAndTheCameraExactly) {
    test::World world;
    frame::Main& main = test::MakeMain();
    Camera& camera = MainCamera({0, 1, -2});
    // A mixed bit pattern, so that a zoom which put back all layers, instead of the mask it found,
    // would be caught.
    camera.cullingMask = LayerMask(0b1011'0111);
    Computer pc(world);
    pc.AddKit();
    auto& manager = MakeDisplayManager();
    Monitor& monitor = MakeMonitor({0, 1, 1});
    TexturedMonitor& tv = MakeTexturedMonitor({2, 1, 1});
    world.Frame();
    ASSERT_TRUE(monitor.canvas);
    EXPECT_EQ(monitor.canvas->worldCamera(), &camera) << "the main camera is the canvas's event camera";

    // Both kinds go through the same steps because their canvases start differently: the monitor's
    // stands in world space, the panel's is drawn by a display camera. Connecting the second one
    // takes the running board away from the first.
    for (Display* display : {static_cast<Display*>(&monitor), static_cast<Display*>(&tv)}) {
        pc.board.ConnectMonitor(*display);
        if (!pc.board.Running()) pc.board.Switch();
        ASSERT_TRUE(display->trigger->activeSelf());
        Canvas& canvas = *display->canvas;
        RectTransform& rect = canvas.rectTransform();
        // Records the canvas state before zooming; the comparisons at the end of the loop are
        // exact, without tolerance.
        const auto parent = rect.parent();
        const auto mode = canvas.renderMode();
        Camera* const drawing = canvas.worldCamera();
        const Vector3 position = rect.localPosition();
        const Quaternion rotation = rect.localRotation();
        const Vector3 scale = rect.localScale();
        const Vector2 size = rect.sizeDelta();

        display->ZoomIn();
        EXPECT_TRUE(display->isZoom);
        EXPECT_TRUE(main.focused());
        EXPECT_EQ(canvas.renderMode(), RenderMode::ScreenSpaceOverlay);
        EXPECT_EQ(rect.parent(), nullptr);
        // An empty mask means the main camera draws nothing behind the overlay.
        EXPECT_EQ(camera.cullingMask.value, 0u);
        world.Frame();
        // If this call saved the state again, it would store the overlay mode and the empty mask
        // as the originals, and the checks after the zoom would fail.
        display->ZoomIn();  // a second tap changes nothing
        main.Unfocus();     // the controller's way back
        Canvas::ForceUpdateCanvases();  // a screen canvas is posed by its layout pass

        EXPECT_FALSE(display->isZoom);
        EXPECT_FALSE(main.focused());
        EXPECT_EQ(canvas.renderMode(), mode);
        EXPECT_EQ(canvas.worldCamera(), drawing);
        EXPECT_EQ(rect.parent(), parent);
        EXPECT_EQ(rect.localPosition(), position);
        EXPECT_EQ(rect.localRotation(), rotation);
        EXPECT_EQ(rect.localScale(), scale);
        EXPECT_EQ(rect.sizeDelta(), size);
        EXPECT_EQ(camera.cullingMask.value, 0b1011'0111u);
    }
    EXPECT_EQ(tv.canvas->worldCamera(), manager.Find(*tv.canvas)->camera.get());

    // A zoomed screen leaves the zoom when its computer powers off and when it is disconnected.
    tv.ZoomIn();
    // The loop ended with the panel connected, so this power-off reaches the zoomed screen and
    // must release the focus and the camera mask as well.
    pc.board.PowerOff(false);
    EXPECT_FALSE(tv.isZoom);
    EXPECT_FALSE(main.focused());
    EXPECT_EQ(camera.cullingMask.value, 0b1011'0111u);
    pc.board.Switch();
    tv.ZoomIn();
    // Connecting another monitor pushes the panel off the board while it is zoomed.
    pc.board.ConnectMonitor(monitor);
    EXPECT_FALSE(tv.isZoom);
    EXPECT_EQ(tv.canvas->renderMode(), RenderMode::ScreenSpaceCamera);
    monitor.Damage();
    monitor.ZoomIn();
    EXPECT_FALSE(monitor.isZoom) << "a broken screen cannot zoom";
}

TEST(Screen, BreakingAScreenThatShowsASystemGivesTheInterfaceBackAndLeavesItDark) {
    test::World world;
    test::MakeMain();
    Computer pc(world);
    pc.AddKit();
    Monitor& monitor = MakeMonitor({0, 1, 1});
    world.Frame();
    pc.board.ConnectMonitor(monitor);
    pc.board.Switch();
    RectTransform* system = pc.board.System()->Screen();
    ASSERT_EQ(system->parent(), monitor.screenCanvas.get());

    // The checks that follow run without a frame in between, so Damage itself has to return the
    // interface and clear the board's link.
    monitor.Damage();
    EXPECT_EQ(system->parent(), &pc.board.transform());
    EXPECT_EQ(pc.board.monitor.get(), nullptr);
    EXPECT_FALSE(monitor.Power());
    EXPECT_EQ(monitor.screen.get(), nullptr) << "this test monitor has no panel to repaint";
    // Five seconds cover the whole window in which a screen that merely lost power would show its
    // no-signal picture.
    world.Advance(5);
    EXPECT_FALSE(monitor.noSignal->activeSelf()) << "a broken screen stays dark";
    EXPECT_TRUE(pc.board.Running());
}

TEST(Screen, DeletingAScreenGivesTheBoardItsInterfaceBackFromAnyCanvasOutsideIt) {
    test::World world;
    test::MakeMain();
    Computer pc(world);
    pc.AddKit();
    MakeDisplayManager();
    TexturedMonitor& tv = MakeTexturedMonitor({2, 1, 1});
    world.Frame();
    pc.board.ConnectMonitor(tv);
    pc.board.Switch();
    // Taken before the deletion because tv must not be used afterwards. The canvas sits at the
    // scene root by now, so destroying the screen does not remove it as a child; the screen has to
    // take it along, after the interface has been moved out of it.
    Ref<Canvas> canvas = tv.canvas;
    Ref<component::software::os::ComputerSystem> system = pc.board.System();
    Destroy(&tv.gameObject());
    // Destruction takes effect with the frame, so the references are checked only after it.
    world.Frame();
    EXPECT_FALSE(canvas) << "the detached canvas goes with its screen";
    ASSERT_TRUE(system);
    EXPECT_EQ(system->transform().parent(), &pc.board.transform());
    EXPECT_EQ(component::DisplayManager::Instance()->camDict.size(), 0u);
}

TEST(Screen, TheDisplayManagerDrawsOnlyTheInterfaceIntoTheTexture) {
    test::World world;
    auto& manager = MakeDisplayManager();
    MainCamera();
    TexturedMonitor& tv = MakeTexturedMonitor({0, 0, 2});
    world.Frame();
    ASSERT_EQ(manager.camDict.size(), 1u);
    const auto& d = manager.camDict[0];
    EXPECT_EQ(d.canvas.get(), tv.canvas.get());
    ASSERT_TRUE(d.camera);
    EXPECT_EQ(d.camera->gameObject().name(), "Display Camera");
    EXPECT_EQ(d.camera->transform().position(), Vector3(500, 0, 0));
    // Limited to the interface layer, so the world's own objects cannot appear in the screen's
    // picture.
    EXPECT_EQ(d.camera->cullingMask.value, 1u << Layers::kUI);
    EXPECT_EQ(d.camera->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(d.camera->backgroundColor, Color(0, 0, 0, 1));
    EXPECT_EQ(d.camera->targetTexture, d.texture);
    EXPECT_EQ(d.texture->width(), 800);
    EXPECT_EQ(d.texture->height(), 480);
    EXPECT_EQ(d.texture->depth(), 24);
    EXPECT_EQ(d.texture->format(), RenderTextureFormat::RGB565);
    EXPECT_EQ(tv.canvas->worldCamera(), d.camera.get());
    EXPECT_EQ(tv.canvas->renderMode(), RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(tv.canvas->transform().parent(), nullptr) << "detached to the scene root";
    EXPECT_EQ(tv.screenRenderer->sharedMaterial()->mainTexture(), d.texture);
    // With one shared material, every panel would show whichever texture was assigned last.
    EXPECT_NE(tv.screenRenderer->sharedMaterial(), tv.screenMaterial) << "each screen its own copy";
    EXPECT_FALSE(d.camera->enabled()) << "unseen (headless), the camera rests";

    manager.SetDisplayActive(*tv.canvas, true);
    EXPECT_TRUE(d.camera->enabled());
    // Copied out first, because d refers into the manager's list and must not be used once the
    // entry is removed.
    Ref<Camera> camera = d.camera;
    manager.RemoveDisplay(*tv.canvas);
    world.Frame();
    EXPECT_FALSE(camera);
    EXPECT_TRUE(manager.camDict.empty());
}

TEST(Screen, ATexturedScreenWithoutADisplayManagerStaysBlank) {
    test::World world;
    TexturedMonitor& tv = MakeTexturedMonitor({0, 0, 2});
    world.Frame();
    // The canvas is detached only when there is a manager to draw it; without one it stays under
    // the screen and the panel gets no texture.
    EXPECT_EQ(tv.canvas->transform().parent(), &tv.transform()) << "nothing was moved";
    EXPECT_EQ(tv.screenRenderer->sharedMaterial()->mainTexture(), nullptr);
}

TEST(Screen, ATapOnATexturedScreenReachesTheElementDrawnUnderThatPoint) {
    // The same taps must land with either collider: the mesh supplies texture coordinates, the box
    // does not.
    for (bool meshCollider : {true, false}) {
        test::UiWorld world;
        MakeDisplayManager();
        MainCamera();
        TexturedMonitor& tv = MakeTexturedMonitor({0, 0, 2}, meshCollider);
        world.Frame();
        // A button in the top-left quarter of the 800 × 480 screen, centred at (200, 360).
        Button& button = test::UiWorld::MakeButton(*tv.screenCanvas, "Start", {-200, 120}, {160, 80});
        int clicks = 0;
        button.onClick.AddListener([&] { ++clicks; });
        world.Frame();

        const Renderer& panel = *tv.screenRenderer;
        // Dividing the pixel position by the screen size gives the uv: 200 / 800 = 0.25 and 360 /
        // 480 = 0.75.
        TapScreen(world, ScreenPointOf(panel, {200.0f / 800, 360.0f / 480}));
        EXPECT_EQ(clicks, 1) << (meshCollider ? "mesh" : "box");
        // The mirror image of the button across the vertical middle, so a flipped horizontal axis
        // would show up as a click here.
        TapScreen(world, ScreenPointOf(panel, {600.0f / 800, 360.0f / 480}));
        EXPECT_EQ(clicks, 1) << "elsewhere on the screen";
        TapScreen(world, {10, 10});
        EXPECT_EQ(clicks, 1) << "off the screen";
        // The button covers x from 120 to 280 and y from 320 to 400. This point lies 10 and 5
        // pixels inside its top-right corner, so even a small error in scale or offset would miss
        // it.
        TapScreen(world, ScreenPointOf(panel, {270.0f / 800, 395.0f / 480}));
        EXPECT_EQ(clicks, 2) << "near the button's corner";

        // Zoomed, the interface covers the game's screen and is touched the ordinary way.
        tv.ZoomIn();
        world.Frame();
        // The overlay is no longer seen through the panel, so the tap goes straight to the
        // button's own place on the game's screen.
        TapScreen(world, test::UiWorld::Center(button));
        EXPECT_EQ(clicks, 3);
    }
}

TEST(Screen, ScreensOfTheReceiverThatShowOneCanvasShareItsCameraTextureAndMaterial) {
    test::UiWorld world;
    MainCamera();
    GameObject* canvasObject = GameObject::Create<RectTransform>("Sign");
    auto& canvas = canvasObject->AddComponent<Canvas>();
    Button& button = test::UiWorld::MakeButton(canvas, "Open", {0, 0}, {200, 200});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    auto makeScreen = [&](Vector3 at) {
        GameObject* screen = CreatePrimitive(PrimitiveType::Quad, "Wall Screen");
        screen->SetTag("Monitor");
        screen->transform().SetPosition(at);
        const Mesh& quad = *screen->GetComponent<MeshFilter>()->sharedMesh();
        screen->AddComponent<MeshCollider>().SetMesh(quad.vertices(), quad.triangles(), quad.uv());
        return screen;
    };
    GameObject* left = makeScreen({-1, 0, 3});
    GameObject* right = makeScreen({1, 0, 3});
    auto& receiver = GameObject::Create("Receiver")->AddComponent<component::MonitorReceiver>();
    receiver.renderSize = {256, 256};
    // Two screens name the same canvas. The receiver must make one camera, texture and material
    // for it, but keep a target per screen.
    receiver.generations = {{left, &canvas}, {right, &canvas}};
    world.Frame();

    ASSERT_EQ(receiver.allCanvas.size(), 1u);
    ASSERT_EQ(receiver.targets.size(), 2u);
    EXPECT_EQ(left->GetComponent<Renderer>()->sharedMaterial(), right->GetComponent<Renderer>()->sharedMaterial());
    EXPECT_EQ(left->GetComponent<Renderer>()->sharedMaterial(), receiver.mats[0]);
    EXPECT_EQ(receiver.targets[0].raycaster, receiver.targets[1].raycaster);
    ASSERT_NE(canvas.worldCamera(), nullptr);
    EXPECT_EQ(receiver.mats[0]->mainTexture(), canvas.worldCamera()->targetTexture);
    EXPECT_EQ(canvas.worldCamera()->targetTexture->width(), 256);

    // The receiver hands over the pointer's point as it moves: either screen reaches the button.
    for (GameObject* screen : {left, right}) {
        // The middle of a screen is uv (0.5, 0.5), where the button is centred.
        const Vector3 centre = screen->transform().position();
        const Vector2 pointer(Camera::main()->WorldToScreenPoint(centre));
        Input::state().SetMousePresent(true);
        Input::state().PushMousePosition(pointer);
        world.Frame();
        TapScreen(world, pointer);
    }
    // One click from each screen; a tap counted on both would give more.
    EXPECT_EQ(clicks, 2);
}

TEST(Screen, AProjectorCastsItsCanvasOntoTheWallInFrontOfIt) {
    test::World world;
    MakeDisplayManager();
    GameObject* wall = world.Create("Wall");
    wall->AddComponent<BoxCollider>().SetSize({10, 10, 0.2f});
    // The wall is 0.2 m thick, so its near face lies at 4.1 - 0.1 = 4.0. The lens sits at z = 0.2,
    // which leaves a throw of 3.8 m.
    wall->transform().SetPosition({0, 1, 4.1f});

    auto [go, projector] = test::Detached<component::Projector>("Projector", "Untagged", {0, 1, 0}, {0.3f, 0.1f, 0.3f}, 2);
    GameObject* lens = go->CreateChild("Lens");
    lens->transform().SetLocalPosition({0, 0, 0.2f});
    auto& light = lens->AddComponent<component::LightProjector>();
    light.fieldOfView = 30;
    // Kept in a variable so the test can tell the original material from the copy that later
    // replaces it in the light.
    const auto beam = Material::Create("Additive");
    light.material = beam;
    projector->projector = &light;
    projector->screenWidth = 640;
    projector->screenHeight = 360;
    Dress<component::Projector>(go, go->transform(), {640, 360});
    test::Live(std::move(go));
    world.Frame();

    GameObject* picture = light.Surface();
    ASSERT_NE(picture, nullptr);
    const auto* d = component::DisplayManager::Instance()->Find(*projector->canvas);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(picture->GetComponent<Renderer>()->sharedMaterial()->mainTexture(), d->texture);
    EXPECT_NE(picture->GetComponent<Renderer>()->sharedMaterial(), beam) << "the projector's own copy";
    EXPECT_EQ(picture->GetComponent<Renderer>()->sharedMaterial(), light.material);
    EXPECT_NEAR(picture->transform().position().z, 4.0f, 0.01f) << "on the wall's face";
    // Half the 30 degree field of view on each side of the axis: 2 * 3.8 * tan(15°) is about 2.04
    // m high. The 640 by 360 picture has a ratio of 16 to 9, which makes it about 3.62 m wide.
    const float height = 2 * 3.8f * std::tan(glm::radians(15.0f));
    EXPECT_NEAR(picture->transform().localScale().y, height, 0.01f);
    EXPECT_NEAR(picture->transform().localScale().x, height * 16 / 9, 0.01f);
    // A quad is seen from its -Z side, so a forward of +Z points into the wall and turns the
    // picture toward the projector.
    EXPECT_NEAR(glm::dot(picture->transform().forward(), Vector3(0, 0, 1)), 1, 1e-4f) << "facing back at the room";

    // Turned away from every wall, it casts nothing.
    projector->transform().SetRotation(Euler(0, 180, 0));
    // The surface is worked out anew as the projector turns; with nothing in front of it the old
    // picture must go, not stay on the wall.
    world.Frame();
    EXPECT_EQ(light.Surface(), nullptr);
}
