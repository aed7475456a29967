#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

namespace qx::component::software::os {

// A move of one child of a ReorderableGrid: the child that stood at FromIndex now stands at
// ToIndex (taken out, then put back in). Indices count every child, hidden ones included.
struct ReorderEvent {
    int FromIndex = 0;
    int ToIndex = 0;
};

// A container whose children the player puts in another order by dragging one of them onto
// another's place (the desktop's icons). While a child is dragged the others make room for it;
// when it is let go, Dropped tells where it went (only when it moved). Taps on the children are
// theirs: a drag that starts on a child is this container's, and ends no tap.
class ReorderableGrid : public platform::Component,
                        public platform::IBeginDragHandler,
                        public platform::IDragHandler,
                        public platform::IEndDragHandler {
public:
    platform::Event<const ReorderEvent&> Dropped;
    bool dragEnabled = true;

    void OnBeginDrag(platform::PointerEventData& data) override;
    void OnDrag(platform::PointerEventData& data) override;
    void OnEndDrag(platform::PointerEventData& data) override;

    bool Dragging() const { return static_cast<bool>(dragged_); }

private:
    // The direct child at or above the object, or null.
    platform::GameObject* ChildOf(platform::GameObject* go) const;
    // The index of the visible child whose middle is nearest the pointer, or -1.
    int NearestIndex(const platform::PointerEventData& data) const;
    void Release();

    platform::Ref<platform::GameObject> dragged_;
    int from_ = -1;
};

}  // namespace qx::component::software::os
