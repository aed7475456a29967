#pragma once

#include "component/TexturedDisplay.h"

namespace qx::component {

class LightProjector;

// A screen that casts its canvas onto the room: the room's DisplayManager draws the canvas into a
// texture that the projector's light carries.
class Projector : public TexturedDisplay {
public:
    Projector() { screenHeight = 450; }

    platform::Ref<LightProjector> projector;

    void Start() override;
};

}  // namespace qx::component
