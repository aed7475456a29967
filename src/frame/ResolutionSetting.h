#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Toggle;
}

namespace qx::frame {

// The resolution page: one toggle per render scale, a fraction of the screen's own size.
class ResolutionSetting : public platform::Component {
public:
    struct Container {
        platform::Ref<platform::Toggle> toggle;
        float scale = 1;  // 0 to 1 of the native size
    };
    std::vector<Container> scales;

    // Set, and store the value under "TargetResolution".
    static void SetResolution(float value);
    // Draws at the native size times value (each side cut to a whole number). The native size is
    // the screen's size before the first change; a window that was resized since is measured again.
    static void Set(float value);
    // Sets the stored "TargetResolution" when there is one; otherwise leaves the screen alone.
    static void RestoreSetting();
    // The native size as captured (0 × 0 before the first Set).
    static int nativeWidth();
    static int nativeHeight();
    // Forgets the native size (tests).
    static void ResetForTesting();

    void Awake() override;
};

}  // namespace qx::frame
