#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

namespace qx::platform {
class Text;
}

namespace qx::ui {

// A button label that takes another colour while the button is held down.
class ButtonText : public platform::Component, public platform::IPointerDownHandler, public platform::IPointerUpHandler {
public:
    platform::Color pressedColor = platform::Color::gray();
    platform::Color oldColor = platform::Color::white();
    platform::Ref<platform::Text> text;  // the label inside the button unless set

    void Start() override;
    void OnPointerDown(platform::PointerEventData& data) override;
    void OnPointerUp(platform::PointerEventData& data) override;
};

}  // namespace qx::ui
