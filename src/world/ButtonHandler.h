#pragma once

#include <set>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

namespace qx::platform {
class Graphic;
}

namespace qx::world {

// An on-screen hold button (such as "Run"): the virtual button is down while a finger is on it,
// whether it pressed there or slid onto it, and up once the last finger leaves or the button is
// disabled. A mouse only counts while its button is held.
class ButtonHandler : public platform::Component,
                      public platform::IPointerDownHandler,
                      public platform::IPointerUpHandler,
                      public platform::IPointerEnterHandler,
                      public platform::IPointerExitHandler {
public:
    std::string Name;
    platform::Ref<platform::Graphic> graphic;
    platform::Color normalColor = platform::Color::white();
    platform::Color pressedColor{0.7f, 0.7f, 0.7f, 1};

    bool pressed() const { return !fingers_.empty(); }

    void OnPointerDown(platform::PointerEventData& data) override;
    void OnPointerUp(platform::PointerEventData& data) override;
    void OnPointerEnter(platform::PointerEventData& data) override;
    void OnPointerExit(platform::PointerEventData& data) override;
    void OnDisable() override;

private:
    void Enter(int pointerId);
    void Leave(int pointerId);

    std::set<int> fingers_;
};

}  // namespace qx::world
