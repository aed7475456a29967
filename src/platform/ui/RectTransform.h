#pragma once

#include <cstdint>

#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Rect.h"

namespace qx::platform {

class Canvas;
class ContentSizeFitter;
class Graphic;
class ILayoutElement;
class LayoutGroup;
namespace detail {
class LayoutPass;
}

// The interface components enabled on one object, kept up to date by the components themselves
// as they are enabled and disabled, so that walks over a canvas (layout, hit tests, drawing) need
// not ask every component what it is.
struct UiParts {
    static constexpr int kElements = 4;
    Graphic* graphic = nullptr;  // the first, when there are several
    LayoutGroup* layoutGroup = nullptr;
    ContentSizeFitter* fitter = nullptr;
    ILayoutElement* elements[kElements] = {};
    std::uint8_t graphics = 0, layoutGroups = 0, fitters = 0, elementCount = 0;
    std::uint8_t canvasGroups = 0, masks = 0, canvases = 0;
    bool elementsOverflow = false;  // more layout elements than kElements: walks look at them all
};

// The transform of interface objects: a rectangle placed relative to its parent's rectangle.
// anchorMin/anchorMax (0 to 1 of the parent) fix the corners the rectangle follows, sizeDelta is
// its size beyond the distance between the anchors, pivot (0 to 1 of itself) is the point that
// sits at anchoredPosition from the anchors' reference point and that it rotates and scales about.
//
// Rectangles are computed by a layout pass over the whole hierarchy below the topmost
// RectTransform, which runs only after something that changes a size was touched (sizes, anchors,
// pivots, layout groups, children coming and going, a screen canvas's screen) and at the latest
// when a rectangle is next read. Moving a rectangle (anchoredPosition) needs no pass.
class RectTransform final : public Transform {
public:
    RectTransform() = default;

    // The object's transform as a RectTransform, or null (cheap: no cast through the hierarchy).
    static RectTransform* Of(GameObject& go);
    static const RectTransform* Of(const GameObject& go);

    const UiParts& parts() const { return parts_; }
    // Interface components call these from OnEnable and OnDisable.
    static void PartEnabled(Component& part);
    static void PartDisabled(Component& part);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);

    // The pivot's offset from the anchors' reference point, in the parent's units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);

    // The corners' distances from their anchors: offsetMin for the bottom-left, offsetMax for the
    // top-right (stretching a child with margins is anchors 0..1 and offsets ±margin).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Shorthands: fill the parent (anchors 0..1, no offsets), or sit at `anchor` with a fixed size.
    void Stretch(float margin = 0);
    void Place(Vector2 anchor, Vector2 size, Vector2 position = {0, 0});
    // Sets the size along one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // In local units, relative to the pivot.
    Rect rect() const;
    // The rectangle as the last layout pass left it, without looking for a pending pass: for
    // walks over a hierarchy that called EnsureLayout once at the top.
    const Rect& laidOutRect() const { return rect_; }
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // Something that changes sizes in this hierarchy changed (widgets call it; so do setters).
    void MarkLayoutDirty();
    // Runs this hierarchy's layout pass now when it is stale.
    void EnsureLayout() const;
    // The topmost RectTransform above (or this one).
    RectTransform& layoutRoot() const;
    bool layoutDirty() const { return layoutRoot().layoutDirty_; }

    // The values layout groups read, combined from this object's layout elements by the last pass.
    float layoutMin(int axis) const { return min_[axis]; }
    float layoutPreferred(int axis) const { return preferred_[axis]; }
    float layoutFlexible(int axis) const { return flexible_[axis]; }

    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override;
    void OnTransformParentChanged() override;

protected:
    void OnWorldChanged() override;
    void OnSiblingOrderChanged() override;

public:
    // True while any layout pass runs (widgets must not mark layouts dirty from inside it).
    static bool inLayoutPass();

private:
    friend class detail::LayoutPass;
    friend class Canvas;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // The anchors' reference point in the parent's space, as of the last pass: localPosition is
    // always this plus anchoredPosition.
    Vector2 anchorRef_{0, 0};
    Rect rect_{-50, -50, 100, 100};
    float min_[2] = {0, 0};
    float preferred_[2] = {0, 0};
    float flexible_[2] = {0, 0};
    bool layoutDirty_ = true;  // read on layout roots only
    Ref<RectTransform> lastRoot_;  // the hierarchy it was last laid out in, told when it leaves
    UiParts parts_;
};

}  // namespace qx::platform
