#pragma once

#include <string>

namespace qx::platform {
class GameObject;
class Template;
}  // namespace qx::platform
namespace qx::world {
class ControlRig;
class DesktopShortcuts;
class Functions;
class InteractManager;
class Player;
class Raycast;
}  // namespace qx::world

namespace qx::content {

struct RoomHud;

// What BuildPlayerControls made, for wiring and tests.
struct PlayerControls {
    world::Raycast* raycast = nullptr;
    world::Functions* functions = nullptr;
    world::InteractManager* interactions = nullptr;
    world::ControlRig* rig = nullptr;
    world::DesktopShortcuts* desktop = nullptr;
    platform::GameObject* touch = nullptr;      // the full-screen touch surface, below every control
    platform::GameObject* toolbar = nullptr;
    platform::GameObject* mobile = nullptr;     // joystick, look pad, run button
    platform::GameObject* standalone = nullptr;  // the keyboard and mouse help
};

// Adds the player's controls to the room's heads-up display, under its `others` so that they hide
// with the rest: the touch surface and the pointer interaction's description line and carry
// distance control, the toolbar, the context buttons, the touch controls and the desktop ones.
// Wires the Raycast on the player's camera (adding one when it has none) and gives the player
// the desktop's shortcuts.
PlayerControls BuildPlayerControls(const RoomHud& hud, world::Player& player);

// Only the ways to walk and look, for a level without the room's tools: the touch controls under
// a new stretched "Touch Controls" child of parent and the desktop's key help under "Desktop
// Controls" (the text of helpKey), switched by the ControlRig it adds to parent.
world::ControlRig& BuildMovementControls(platform::GameObject& parent, const std::string& helpKey);

// The templates of the wiring view: a cable line between two transforms, and the wireless signal.
const platform::Template& ConnectLineTemplate();
const platform::Template& SignalTemplate();

}  // namespace qx::content
