#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace qx::platform {

class Canvas;
class RectTransform;

// One graphic under a pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Canvas> canvas;         // the sorting canvas it was found on
    Vector3 worldPosition{0, 0, 0};
    float distance = 0;         // along the camera's ray (world canvases), else 0
    int sortingOrder = 0;
    int depth = 0;              // draw order within its canvas: higher is on top
    int modeRank = 0;           // overlay 2, camera 1, world 0: higher is on top
    int canvasIndex = 0;        // enable order of its canvas among equals: higher is on top
    bool valid() const { return static_cast<bool>(gameObject); }
};

// A pointer (finger or mouse) as the interface sees it, kept from press to release and given to
// every handler.
class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position{0, 0};       // screen pixels (for a scripted pointer: the canvas's units)
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0};
    // Where the pointer meets the plane of the canvas it pressed on (or is over), in world
    // space; what handlers turn into their own coordinates (LocalPoint).
    Vector3 worldPosition{0, 0, 0};
    bool hasWorldPosition = false;
    Ref<Canvas> canvas;

    int clickCount = 0;
    float clickTime = 0;  // unscaled
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool used = false;

    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    void Use() { used = true; }
    void SetPointerPress(GameObject* go) {
        if (pointerPress.get() == go) return;
        lastPress = pointerPress;
        pointerPress = go;
    }
    // The pointer in rt's local space (relative to its pivot); false when it has no point on a canvas.
    bool LocalPoint(const RectTransform& rt, Vector2& local) const;
};

// Handlers: components implement the ones they want. Events go to the topmost object under the
// pointer, or to the nearest object above it that has a handler.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

// Keyboard focus.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Enter on the selected object.
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};
// Escape (or the device's back button) on the selected object.
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel() = 0;
};
// Every key press and piece of typed text while selected (input fields). Returns whether it
// used the event; a used key press is hidden from the rest of the frame.
class IKeyboardHandler {
public:
    virtual ~IKeyboardHandler() = default;
    virtual bool OnKeyboard(const KeyboardEvent& event) = 0;
};

// Sending events to handlers. Handlers on an object are called in component order; only those
// of active, enabled components are.
namespace ExecuteEvents {

template <class H, class Fn>
bool Execute(GameObject* go, Fn&& fn) {
    if (!go || !go->activeInHierarchy()) return false;
    bool any = false;
    // By index: a handler may add components.
    for (std::size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        auto* h = dynamic_cast<H*>(c);
        if (!h || !c->isActiveAndEnabled()) continue;
        any = true;
        fn(*h);
    }
    return any;
}

template <class H>
bool CanHandle(const GameObject& go) {
    if (!go.activeInHierarchy()) return false;
    for (const auto& c : go.components()) {
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// The object itself or the nearest one above it with a handler.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent()) {
        if (CanHandle<H>(*g)) return g;
    }
    return nullptr;
}

// Sends to GetEventHandler's object and returns it.
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace ExecuteEvents

}  // namespace qx::platform
