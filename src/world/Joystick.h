#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

namespace qx::platform {
class RectTransform;
}

namespace qx::world {

// The on-screen joystick: while a finger drags its knob it writes the knob's offset, −1 to 1 on
// each axis, into two axes of the input table ("Horizontal" and "Vertical" in the room), and 0
// to both when the finger lets go.
class Joystick : public platform::Component,
                 public platform::IPointerDownHandler,
                 public platform::IInitializePotentialDragHandler,
                 public platform::IDragHandler,
                 public platform::IPointerUpHandler {
public:
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    platform::Ref<platform::RectTransform> handle;  // the knob, centred in the joystick's rectangle
    float range = 60;       // canvas units from the centre to full deflection
    float deadZone = 0.08f;  // of full deflection, read as 0

    platform::Vector2 value() const { return value_; }

    void OnPointerDown(platform::PointerEventData& data) override;
    void OnInitializePotentialDrag(platform::PointerEventData& data) override;
    void OnDrag(platform::PointerEventData& data) override;
    void OnPointerUp(platform::PointerEventData& data) override;
    void OnDisable() override;

private:
    void Follow(const platform::PointerEventData& data);
    void Write(platform::Vector2 v);

    platform::Vector2 value_{0, 0};
    int finger_ = 0;
    bool held_ = false;
};

}  // namespace qx::world
