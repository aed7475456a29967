#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Toggle;
}

namespace qx::frame {

// The settings page's switch for the frame-time overlay: the object "Analysis", made from the
// resource of that name and kept across scene changes.
class ShowFps : public platform::Component {
public:
    static constexpr const char* kOverlayName = "Analysis";

    // The switch (the Toggle on this object unless set).
    platform::Ref<platform::Toggle> toggle;

    // Removes the overlay, or makes it when there is none (never a second one).
    static void ShowFpsDisplay(bool show);
    static bool Showing();

    void Start() override;

private:
    platform::Subscription changed_;
};

}  // namespace qx::frame
