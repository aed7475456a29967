#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::world {

class Functions;
class Raycast;

// What a desktop player has beside walking (W A S D or the arrows, Shift to run, the right mouse
// button to look: DesktopControls) — the whole list is in docs/controls.md:
//   the setting "MouseLook" (key M switches it): the pointer is locked to the centre of the
//   screen, the mouse always looks, and the left button is the touch where the centre points;
//   the wheel moves a carried part nearer (up) or farther (down);
//   Z zoom, L lock rotation, X remove mode, T automatic rotation, C configuration tool, V wiring
//   view; E uses the context button on offer.
// The pointer is locked only while the player is in control: menus, a screen in focus and the
// shooting level get it back. Keys typed into a text field are not shortcuts.
class DesktopShortcuts : public platform::Component {
public:
    static constexpr const char* kMouseLookKey = "MouseLook";

    float lookSpeed = 0.15f;  // look-axis units per pixel of mouse movement
    bool mouseLook = false;
    platform::Ref<Raycast> raycast;
    platform::Ref<Functions> functions;

    // Also saves the choice under "MouseLook".
    void SetMouseLook(bool on);
    // The pointer is locked for looking right now.
    bool locked() const { return locked_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool Typing() const;
    void Look();
    void ToolKeys();
    void Wheel();
    void Lock(bool lock);

    bool looking_ = false;
    bool locked_ = false;
};

}  // namespace qx::world
