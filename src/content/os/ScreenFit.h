#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace qx::content {

// Keeps a system's screen laid out on at least `design` canvas units whatever screen shows it: the
// screen's shorter side (against that shape) gets the design's size and the other side what the
// screen's shape leaves, the whole scaled to fill the screen. A wide monitor thus shows the same
// readable 768-unit-high screen with more room to the sides, never a window cut off at an edge.
class ScreenFit : public platform::Component {
public:
    platform::Vector2 design{1024, 768};

    void LateUpdate() override;
};

}  // namespace qx::content
