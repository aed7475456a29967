#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace qx::platform {

// Raises onClick on a click (or Enter while selected) when interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit() override;
    // What a click does, for code that presses the button itself.
    void Press();
};

}  // namespace qx::platform
