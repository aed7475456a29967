#pragma once

#include "platform/core/Math.h"

namespace qx::platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during one frame. Positions are screen pixels with the origin at the
// bottom-left corner, y up. The mouse's left button acts as the finger kMouseFingerId.
struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};  // since the previous frame
    Vector2 pressPosition{0, 0};  // where the finger came down
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;  // quick taps at one spot count up
    float deltaTime = 0;  // seconds since the touch last changed
};

inline constexpr int kMouseFingerId = -1;

}  // namespace qx::platform
