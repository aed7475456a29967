/*
 * Feeds key events to the keyboard controls and reads the axes and buttons they share with the
 * on-screen joystick. Those values are static, so the test clears them before and after. Each
 * change needs a frame before it shows.
 */
#include <gtest/gtest.h>

#include "content/DesktopControls.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "support/World.h"
#include "world/InputManager.h"

using namespace qx;
using namespace qx::platform;
using world::InputManager;

TEST(DesktopControls, KeysWalkAndRunAndLetOtherControlsUseTheAxesOtherwise) {
    test::World world;
    InputManager::Clear();
    InputModule::Of(world.engine());
    world.Add<content::DesktopControls>("Player");
    InputState& input = Input::state();
    world.Frame();
    InputManager::UpdateAxis("Vertical", 0.5f);  // the on-screen joystick
    world.Frame();
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Vertical"), 0.5f) << "nothing pressed: the joystick's value stays";

    input.PushKey(KeyCode::W, true);
    input.PushKey(KeyCode::A, true);
    input.PushKey(KeyCode::LeftShift, true);
    world.Frame();
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Vertical"), 1);
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Horizontal"), -1);
    EXPECT_TRUE(InputManager::GetButton("Run"));

    // The frame after release writes zero once, which stops the player. Writing it on later frames
    // too would wipe out the joystick's 0.25 below.
    input.PushKey(KeyCode::W, false);
    input.PushKey(KeyCode::A, false);
    input.PushKey(KeyCode::LeftShift, false);
    world.Frame();
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Vertical"), 0);
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Horizontal"), 0);
    EXPECT_FALSE(InputManager::GetButton("Run"));
    InputManager::UpdateAxis("Horizontal", 0.25f);
    world.Frame();
    EXPECT_FLOAT_EQ(InputManager::GetAxis("Horizontal"), 0.25f) << "zeroed once on release, not every frame";
    InputManager::Clear();
}
