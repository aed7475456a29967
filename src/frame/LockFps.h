#pragma once

#include "platform/scene/Component.h"

namespace qx::frame {

// Holds the frame rate of a scene at one value, whatever the settings say.
class LockFps : public platform::Component {
public:
    int fps = 60;  // frames per second
    void Update() override;
};

}  // namespace qx::frame
