#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace qx::content {

// The keyboard and mouse of a desktop player, written into the virtual input table like the
// touch controls: WASD or the arrow keys walk, Shift runs, the mouse looks while its right button
// is held. It writes only while something is pressed (and zeros once when released), so other
// controls and scripts can drive the same axes.
class DesktopControls : public platform::Component {
public:
    float lookSpeed = 0.15f;  // look-axis units per pixel of mouse movement

    void Update() override;

private:
    platform::Vector2 lastMouse_{0, 0};
    bool walking_ = false;
    bool looking_ = false;
    bool running_ = false;
};

}  // namespace qx::content
