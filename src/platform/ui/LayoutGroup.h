#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/LayoutElement.h"

namespace qx::platform {

class RectTransform;

// Where content sits inside a larger rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Places the active children of its object (those not marked ignoreLayout) and reports their
// combined size to whatever lays out its own object. Children placed by a group are anchored at
// the group's top-left corner; their own anchors and positions are overwritten.
class LayoutGroup : public Component, public ILayoutElement {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(RectOffset padding);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    float minSize(int axis) const override { return totalMin_[axis]; }
    float preferredSize(int axis) const override { return totalPreferred_[axis]; }
    float flexibleSize(int axis) const override { return totalFlexible_[axis]; }

    // Called by the layout pass once this object's rectangle is final along `axis`.
    virtual void SetLayout(int axis) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Changed();
    RectTransform& rectTransform() const;
    // The children that take part, gathered afresh for each axis (valid during the pass only).
    const std::vector<RectTransform*>& CollectChildren();
    void SetTotals(int axis, float min, float preferred, float flexible);
    // The offset of content of this size (padding excluded) inside the rectangle, by alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    float PaddingStart(int axis) const { return axis == 0 ? padding_.left : padding_.top; }
    float PaddingTotal(int axis) const { return axis == 0 ? padding_.horizontal() : padding_.vertical(); }
    // Places a child along one axis: pos from the group's top (or left) edge, size <0 keeps its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);

    std::vector<RectTransform*> children_;

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

// Children in a row (horizontal) or a column (vertical), with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    // Control: the group sets the children's sizes from their layout values; otherwise their own
    // sizes are kept. Force expand: children share out any space left over.
    void SetChildControlSize(bool width, bool height);
    void SetChildForceExpand(bool width, bool height);
    bool childControlWidth() const { return control_[0]; }
    bool childControlHeight() const { return control_[1]; }
    bool childForceExpandWidth() const { return expand_[0]; }
    bool childForceExpandHeight() const { return expand_[1]; }

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes GetChildSizes(const RectTransform& child, int axis) const;

    bool vertical_;
    float spacing_ = 0;
    bool control_[2] = {true, true};
    bool expand_[2] = {true, true};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in cells of one size, filling rows (or columns) from the start corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size);
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing);
    void SetStartCorner(Corner corner);
    void SetStartAxis(Axis axis);
    void SetConstraint(Constraint constraint, int count = 2);

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    int ColumnsFor(float width) const;

    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Sizes its own object to its layout values (a list's content growing with its rows, a label
// growing with its text). Place it on an object that is not itself inside a layout group.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit() const { return fit_[0]; }
    FitMode verticalFit() const { return fit_[1]; }
    FitMode fit(int axis) const { return fit_[axis]; }
    void SetHorizontalFit(FitMode mode);
    void SetVerticalFit(FitMode mode);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace qx::platform
