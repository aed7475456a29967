#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace qx::world {

// The full-screen touch surface of the room (the object named "Touch", drawn below every other
// control): it passes the presses and releases that no control above it took on to whoever
// listens (the pointer interaction). The released pointer is the one that pressed here.
class TouchSurface : public platform::Component,
                     public platform::IPointerDownHandler,
                     public platform::IPointerUpHandler {
public:
    static constexpr const char* kName = "Touch";

    platform::Event<const platform::PointerEventData&> pointerDown;
    platform::Event<const platform::PointerEventData&> pointerUp;

    void OnPointerDown(platform::PointerEventData& data) override { pointerDown.Raise(data); }
    void OnPointerUp(platform::PointerEventData& data) override { pointerUp.Raise(data); }
};

}  // namespace qx::world
