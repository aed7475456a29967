#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

namespace qx::platform {
class InputField;
}

namespace qx::ui {

// Keeps what the player typed when an edit is cancelled (the on-screen keyboard closed with the
// back key): the platform puts the old text back as one more change; this puts the typed text back.
class RestoreText : public platform::Component, public platform::IPointerDownHandler {
public:
    platform::Ref<platform::InputField> input;  // the field on this object unless set
    std::string current;
    std::string last;
    bool changed = false;

    void OnPointerDown(platform::PointerEventData& data) override;
    void Awake() override;

private:
    platform::Subscription valueChanged_;
    platform::Subscription endEdit_;
};

}  // namespace qx::ui
