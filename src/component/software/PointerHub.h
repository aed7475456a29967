#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace qx::component::software {

// Hands an element's pointer presses and drags to whoever listens, so an app can draw on a plain
// image without being a control itself.
class PointerHub : public platform::Component,
                   public platform::IPointerDownHandler,
                   public platform::IBeginDragHandler,
                   public platform::IDragHandler {
public:
    platform::Event<platform::PointerEventData&> pointerDown;
    platform::Event<platform::PointerEventData&> drag;

    void OnPointerDown(platform::PointerEventData& data) override { pointerDown.Raise(data); }
    // Taking the drag start keeps a drag here rather than passing it to a scrolling parent.
    void OnBeginDrag(platform::PointerEventData&) override {}
    void OnDrag(platform::PointerEventData& data) override { drag.Raise(data); }
};

}  // namespace qx::component::software
