/*
 * Checks the way from input to movement: touch controls write named axes and buttons into
 * InputManager, and the player reads them each frame. Body tests the reading end by setting axes
 * directly; Controls tests the writing end by pushing touches through the event system.
 * InputManager is static and keeps its values, so both rigs clear it on the way in and out. The
 * last test covers which set of controls is shown, by the stored setting, the device or the latest
 * input.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Transform.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFixture.h"
#include "support/World.h"
#include "world/ButtonHandler.h"
#include "world/ControlRig.h"
#include "world/InputManager.h"
#include "world/Joystick.h"
#include "world/Player.h"
#include "world/TouchPad.h"

using namespace qx;
using namespace qx::platform;
using world::InputManager;

namespace {

// The body on a floor, standing, or held `height` above it.
struct Body {
    test::World world;
    world::Player* player;
    Transform* mount;

    explicit Body(float height = 0) {
        // Values left by an earlier test would otherwise steer this player from its first frame.
        InputManager::Clear();
        GameObject* floor = world.Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>().SetSize({40, 1, 40});
        GameObject* body = world.Create("Player");
        // With height 0 the capsule's lower end is 0.05 above the floor, since half of its 1.8
        // height is 0.9.
        body->transform().SetPosition({0, 0.95f + height, 0});
        auto& controller = body->AddComponent<CharacterController>();
        controller.SetHeight(1.8f);
        controller.SetRadius(0.3f);
        mount = &world.Create("Camera Mount", &body->transform())->transform();
        mount->SetLocalPosition({0, 0.7f, 0});
        player = &body->AddComponent<world::Player>();
        player->cam = mount;
        world.Frame(0.02);
    }
    ~Body() { InputManager::Clear(); }
};

}  // namespace

TEST(Player, PitchStopsAtTheViewAngleExactly) {
    Body b;
    struct Turn {
        float mouseY;
        float pitch;
    };
    // The turns build on each other. -30 gives 30; -500 would give 530 and stops at 80; -1 pushes
    // further and stays at 80; 1000 stops at -80, as does 45; -100 then gives -80 + 100 = 20. That
    // last step shows the excess is thrown away: any overshoot kept in the sum would have to be
    // undone first.
    for (const Turn& t : {Turn{-30, 30}, Turn{-500, 80}, Turn{-1, 80}, Turn{1000, -80}, Turn{45, -80}, Turn{-100, 20}}) {
        SCOPED_TRACE(t.mouseY);
        InputManager::UpdateAxis("Mouse Y", t.mouseY);
        b.world.Frame(0.02);
        // An axis holds its value until it is written again, so without this a later frame would
        // turn the view once more.
        InputManager::UpdateAxis("Mouse Y", 0);
        EXPECT_EQ(b.player->clampY(), t.pitch);
        // DeltaAngle brings the angle into the signed range, so a mount reporting 280 degrees
        // compares as -80.
        EXPECT_NEAR(Mathf::DeltaAngle(0, b.mount->localEulerAngles().x), t.pitch, 1e-3f);
    }
}

TEST(Player, WithControlsPausedTheBodyStillFallsButNeitherWalksNorLooks) {
    // Starts 2 m up, so there is room to fall while the controls are paused.
    Body b(2);
    b.player->pauseControls = true;
    const Vector3 start = b.player->transform().position();
    const Quaternion heading = b.player->transform().rotation();
    InputManager::UpdateAxis("Horizontal", 1);
    InputManager::UpdateAxis("Vertical", 1);
    InputManager::UpdateAxis("Mouse X", 30);
    InputManager::UpdateAxis("Mouse Y", 30);
    InputManager::SetButtonDown("Run");
    b.world.Advance(0.4, 0.02);
    const Vector3 now = b.player->transform().position();
    EXPECT_LT(now.y, start.y - 0.5f) << "gravity still pulls";
    EXPECT_NEAR(now.x, start.x, 1e-4f);
    EXPECT_NEAR(now.z, start.z, 1e-4f);
    EXPECT_LT(Angle(heading, b.player->transform().rotation()), 1e-3f);
    EXPECT_EQ(b.player->clampY(), 0);

    // Only the look axes are cleared, so the heading stays along z. Horizontal, Vertical and Run
    // remain held, and the player must act on them as soon as the pause ends.
    InputManager::UpdateAxis("Mouse X", 0);
    InputManager::UpdateAxis("Mouse Y", 0);
    b.player->pauseControls = false;
    b.world.Advance(0.2, 0.02);
    // 0.5 m in 0.2 s asks for more than 2.5 m/s forward.
    EXPECT_GT(b.player->transform().position().z, now.z + 0.5f) << "and walks again once resumed";
}

namespace {

// The interface running on the headless screen with one overlay canvas; real touches are pushed
// into the input and handled by the event system.
struct Controls : test::UiWorld {
    Canvas& canvas = MakeCanvas("HUD");
    InputState& input = Input::state();

    Controls() { InputManager::Clear(); }
    ~Controls() { InputManager::Clear(); }

    // Pushes one touch event and runs a frame, so the controls have reacted when it returns. To
    // have two fingers move in the same frame, push the first move into the input directly and use
    // Touch for the second.
    void Touch(int finger, TouchPhase phase, Vector2 at) {
        input.PushTouch(finger, phase, at, false);
        Frame();
    }
    // Builds a box on the canvas with an Image and then the control under test, and returns the
    // control. The anchor places it on the screen; size and position are passed on to Box.
    template <class T>
    T& Control(const std::string& name, Vector2 anchor, Vector2 size, Vector2 position = {0, 0}) {
        RectTransform& rt = Box(canvas, name, anchor, size, position);
        rt.gameObject().AddComponent<Image>();
        return rt.gameObject().AddComponent<T>();
    }
};

}  // namespace

TEST(TouchPad, FollowsTheFirstFingerAndIgnoresASecondOne) {
    Controls ui;
    auto& pad = ui.Control<world::TouchPad>("Look Pad", {0.75f, 0.5f}, {600, 700});
    pad.sensitivity = 0.5f;
    ui.Frame();
    const Vector2 at = test::UiWorld::Center(pad);
    ui.Touch(0, TouchPhase::Began, at);
    ui.Touch(0, TouchPhase::Moved, at + Vector2(20, -10));
    // The move of (20, -10) times the sensitivity of 0.5 gives (10, -5).
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Mouse X"), 10);
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Mouse Y"), -5);

    ui.Touch(1, TouchPhase::Began, at + Vector2(100, 100));
    // Pushed without a frame, so both fingers' moves arrive together in the next one. The first
    // finger goes from 20 to 24, and 4 * 0.5 = 2; the second moves by 60, which would show as 30.
    // The axis is thus the movement since the last frame, not since the touch began.
    ui.input.PushTouch(1, TouchPhase::Moved, at + Vector2(160, 100), false);
    ui.Touch(0, TouchPhase::Moved, at + Vector2(24, -10));
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Mouse X"), 2) << "the first finger's move, not the second's";
    EXPECT_EQ(pad.id, 0);

    ui.Touch(1, TouchPhase::Ended, at + Vector2(160, 100));
    EXPECT_TRUE(pad.dragging) << "the second finger's release is not the first's";
    ui.Touch(0, TouchPhase::Ended, at + Vector2(24, -10));
    EXPECT_FALSE(pad.dragging);
    EXPECT_EQ(InputManager::GetAxis("Mouse X"), 0);
    EXPECT_EQ(InputManager::GetAxis("Mouse Y"), 0);

    ui.Touch(0, TouchPhase::Began, at);
    // Disabled in the middle of a drag, the pad must end the drag itself and not wait for the
    // finger to lift.
    pad.SetEnabled(false);
    EXPECT_FALSE(pad.dragging);
}

TEST(ButtonHandler, HoldsItsButtonWhileAFingerIsOnItAndLetsGoWhenItSlidesOff) {
    Controls ui;
    auto& run = ui.Control<world::ButtonHandler>("Run", {0.5f, 0.5f}, {100, 100});
    run.Name = "Run";
    run.graphic = run.GetComponent<Image>();
    run.pressedColor = Color::red();
    ui.Frame();
    // The button is 100 wide, so 300 to the right of its centre is well clear of it.
    const Vector2 on = test::UiWorld::Center(run), off = on + Vector2(300, 0);

    ui.Touch(0, TouchPhase::Began, on);
    EXPECT_TRUE(InputManager::GetButton("Run"));
    EXPECT_EQ(run.GetComponent<Image>()->tint(), Color::red());
    ui.Touch(0, TouchPhase::Moved, off);
    EXPECT_FALSE(InputManager::GetButton("Run")) << "slid off";
    // The tint has to go back together with the button, or it would look pressed while no longer
    // held.
    EXPECT_EQ(run.GetComponent<Image>()->tint(), Color::white());
    ui.Touch(0, TouchPhase::Moved, on);
    EXPECT_TRUE(InputManager::GetButton("Run")) << "slid back on";
    ui.Touch(0, TouchPhase::Ended, on);
    EXPECT_FALSE(InputManager::GetButton("Run"));

    // A finger that comes down elsewhere and slides on holds it too.
    ui.Touch(2, TouchPhase::Began, off);
    ui.Touch(2, TouchPhase::Moved, on);
    EXPECT_TRUE(InputManager::GetButton("Run"));
    // The finger is still on the button here, so letting go has to come from the disabling itself.
    run.SetEnabled(false);
    EXPECT_FALSE(InputManager::GetButton("Run")) << "disabled: let go";
    // Lifts the finger, so no touch is left to hold the button in the mouse check that follows.
    ui.Touch(2, TouchPhase::Ended, on);

    // A mouse only passing over it presses nothing.
    run.SetEnabled(true);
    ui.input.SetMousePresent(true);
    ui.input.PushMousePosition(on);
    ui.Frame();
    EXPECT_FALSE(InputManager::GetButton("Run"));
}

TEST(Joystick, WritesItsDeflectionWhileDraggedAndZeroWhenLetGo) {
    Controls ui;
    auto& stick = ui.Control<world::Joystick>("Joystick", {0.2f, 0.2f}, {180, 180});
    // The range is the drag distance for full deflection: 30 of 60 gives 0.5, and 300 is held at
    // 1.
    stick.range = 60;
    ui.Frame();
    const Vector2 centre = test::UiWorld::Center(stick);
    ui.Touch(0, TouchPhase::Began, centre);
    // Touching the centre alone gives no deflection; the value comes from the distance dragged.
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Horizontal"), 0);
    ui.Touch(0, TouchPhase::Moved, centre + Vector2(30, 0));
    EXPECT_NEAR(InputManager::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(InputManager::GetAxis("Vertical"), 0, 1e-4f);
    ui.Touch(0, TouchPhase::Moved, centre + Vector2(0, 300));
    EXPECT_NEAR(InputManager::GetAxis("Vertical"), 1, 1e-4f) << "held at full deflection beyond its edge";
    ui.Touch(0, TouchPhase::Ended, centre + Vector2(0, 300));
    // The finger lifts far from the centre, so both axes must be reset on release and not keep the
    // last deflection.
    EXPECT_EQ(InputManager::GetAxis("Horizontal"), 0);
    EXPECT_EQ(InputManager::GetAxis("Vertical"), 0);
}

TEST(ControlRig, TheSettingOrTheDeviceChoosesTheTouchOrTheDesktopControls) {
    // One row per choice: the stored setting, whether the device has a touch screen, and whether
    // the touch controls are expected. "Touch" and "Desktop" are paired with the opposite device
    // to show that the setting wins; "Auto" follows the device.
    struct Case {
        const char* setting;
        bool touchScreen;
        bool mobile;
    };
    for (const Case& c : {Case{"Touch", false, true}, Case{"Desktop", true, false}, Case{"Auto", false, false},
                          Case{"Auto", true, true}}) {
        SCOPED_TRACE(std::string(c.setting) + (c.touchScreen ? " with a touch screen" : ""));
        Controls ui;
        // Setting and touch screen are in place before the rig's first frame, which is where the
        // choice is expected to show.
        SettingsStore::SetString(world::ControlRig::kSettingKey, c.setting);
        ui.input.touchScreen = c.touchScreen;
        GameObject* mobile = ui.canvas.gameObject().CreateChild<RectTransform>("Touch Controls");
        GameObject* standalone = ui.canvas.gameObject().CreateChild<RectTransform>("Desktop Controls");
        auto& rig = ui.Add<world::ControlRig>("Rig");
        rig.mobile = mobile;
        rig.standalone = standalone;
        ui.Frame();
        EXPECT_EQ(mobile->activeSelf(), c.mobile);
        EXPECT_EQ(standalone->activeSelf(), !c.mobile);
        // With "Auto" on a touch screen the choice is not final: a key brings up the desktop
        // controls and a finger brings the touch controls back.
        if (std::string(c.setting) == "Auto" && c.touchScreen) {
            ui.input.PressKey(KeyCode::W);
            ui.Frame();
            EXPECT_FALSE(mobile->activeSelf()) << "a key: the desktop's";
            ui.Touch(3, TouchPhase::Began, {100, 100});
            EXPECT_TRUE(mobile->activeSelf()) << "a finger: the touch controls again";
        }
    }
    // The setting is stored outside the rigs and would otherwise carry over into later tests.
    SettingsStore::DeleteKey(world::ControlRig::kSettingKey);
}
