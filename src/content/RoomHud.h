#pragma once

#include <memory>

namespace qx::platform {
class Button;
class GameObject;
class Text;
}  // namespace qx::platform

namespace qx::content {

// The room's heads-up display: the balance, the notice line, the pause button and the overlay
// shown while a screen is in focus. Everything the controller hides with the rest of the controls
// sits under `others`; the notice and the focus overlay stay outside it.
struct RoomHud {
    platform::GameObject* canvas = nullptr;
    platform::GameObject* others = nullptr;
    platform::Text* moneyText = nullptr;
    platform::Text* infoText = nullptr;
    platform::Button* pauseButton = nullptr;
    platform::GameObject* focus = nullptr;  // hidden until a screen is in focus
    platform::Button* focusExit = nullptr;
};

// A live overlay canvas named "HUD" in the scene being built.
RoomHud BuildRoomHud();

}  // namespace qx::content
