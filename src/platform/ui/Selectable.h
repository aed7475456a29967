#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

namespace qx::platform {

class Graphic;
class RectTransform;

// Base of the controls a player works: buttons, toggles, sliders, input fields, drop-downs. It
// takes part only while interactable (its own flag and every canvas group above it), tints its
// target graphic by state, and can hold the keyboard.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color selectedColor{0.96f, 0.96f, 0.96f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1;
        float fadeDuration = 0.1f;  // seconds, unscaled
    };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* graphic);
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return selected_; }

    // Gives it the keyboard.
    void Select();

    // The nearest interactable selectable on screen in that direction, or null.
    Selectable* FindSelectable(Vector3 direction) const;
    Selectable* FindSelectableOnLeft() const { return FindSelectable({-1, 0, 0}); }
    Selectable* FindSelectableOnRight() const { return FindSelectable({1, 0, 0}); }
    Selectable* FindSelectableOnUp() const { return FindSelectable({0, 1, 0}); }
    Selectable* FindSelectableOnDown() const { return FindSelectable({0, -1, 0}); }
    // The next (or previous) interactable selectable on the same canvas in reading order, wrapping
    // round; the first one when from is null.
    static Selectable* FindNextInReadingOrder(const Selectable* from, bool backwards);
    // Every enabled selectable, in the order they were enabled.
    static const std::vector<Selectable*>& allSelectables();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Selectable() override;

    RectTransform& rectTransform() const;

protected:
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant = false);

private:
    void Unregister();

    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
    bool registered_ = false;
};

}  // namespace qx::platform
