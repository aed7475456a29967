#pragma once

#include "component/Display.h"

namespace qx::component {

class LightProjector;

// A screen that casts its canvas onto the room: the room's DisplayManager draws the canvas into a
// texture that the projector's light carries.
class Projector : public Display {
public:
    platform::Ref<LightProjector> projector;
    int screenWidth = 800;  // texture pixels
    int screenHeight = 450;

    void ResetCanvas() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool hasDisplay_ = false;
};

}  // namespace qx::component
