#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace qx::world {

// The look pad: a finger dragged on it writes its movement per frame into two axes of the input
// table ("Mouse X" and "Mouse Y" in the room), which the player turns by.
class TouchPad : public platform::Component, public platform::IPointerDownHandler, public platform::IPointerUpHandler {
public:
    std::string horizontalAxisName = "Mouse X";
    std::string verticalAxisName = "Mouse Y";
    float sensitivity = 1;   // axis units per pixel
    bool firstTouch = true;  // keep the first finger while it drags; later ones are ignored
    bool dragging = false;
    int id = 0;              // the finger being followed

    void OnPointerDown(platform::PointerEventData& data) override;
    void OnPointerUp(platform::PointerEventData& data) override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace qx::world
