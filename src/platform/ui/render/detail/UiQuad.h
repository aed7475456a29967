#pragma once

#include "platform/core/Math.h"

namespace qx::platform::detail {

// One quad of an interface graphic in the graphic's own space (its rect()): corners and texture
// coordinates bottom-left, top-left, top-right, bottom-right. A triangle repeats its last corner.
struct UiQuad {
    Vector2 corners[4];
    Vector2 uv[4];
};

}  // namespace qx::platform::detail
