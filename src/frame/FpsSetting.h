#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Toggle;
}

namespace qx::frame {

// The frame-rate page: one toggle per cap. Caps above the screen's refresh rate are hidden.
class FpsSetting : public platform::Component {
public:
    static constexpr int kDefaultFps = 60;

    struct Fps {
        platform::Ref<platform::Toggle> button;
        int fps = 60;  // frames per second
    };
    // In order 30, 60, 90, 120 (set by the page).
    std::vector<Fps> settings;

    // Caps the frame rate and stores it under "TargetFps".
    static void SetFps(int targetFps);
    // The stored cap (60 when absent), whatever the screen: the main menu calls it when it starts.
    static void RestoreSetting();

    void Awake() override;
};

}  // namespace qx::frame
