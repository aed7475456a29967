/*
 * Measures and places the children of an object in a row, a column or a grid. For each axis,
 * CalculateLayoutInput gathers the children and stores their combined sizes through SetTotals, and
 * SetLayout later gathers them again and positions them inside the group's final rectangle. The
 * row and column SetLayout reads those stored totals, so the measuring call for an axis must come
 * before the placing call for it. The grid also needs its final width before its height can be
 * measured. Setters only store a value and mark the layout dirty; no child moves until the pass
 * runs.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/LayoutPass.h"

namespace qx::platform {

// --- LayoutGroup -------------------------------------------------------------------------------

void LayoutGroup::Changed() {
    if (auto* rt = dynamic_cast<RectTransform*>(&transform())) rt->MarkLayoutDirty();
}

void LayoutGroup::OnEnable() {
    RectTransform::PartEnabled(*this);
    Changed();
}

void LayoutGroup::OnDisable() {
    RectTransform::PartDisabled(*this);
    Changed();
}

// The cast is unchecked, so layout may run only on an object that has a RectTransform; Changed
// checks instead and does nothing without one.
RectTransform& LayoutGroup::rectTransform() const { return static_cast<RectTransform&>(transform()); }

void LayoutGroup::SetPadding(RectOffset padding) {
    padding_ = padding;
    Changed();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    childAlignment_ = alignment;
    Changed();
}

// Refills the shared children_ list, so the returned reference shows the new contents after the
// next call. Children keep their order in the object, which becomes the order of placement.
const std::vector<RectTransform*>& LayoutGroup::CollectChildren() {
    children_.clear();
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        RectTransform* rt = RectTransform::Of(*child);
        if (!rt) continue;
        bool ignored = false;
        const UiParts& parts = rt->parts();
        // One component asking to be ignored is enough to leave the child out, whatever its other
        // components say.
        for (int i = 0; i < parts.elementCount && !ignored; ++i) ignored = parts.elements[i]->ignoresLayout();
        if (!ignored) children_.push_back(rt);
    }
    return children_;
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    totalMin_[axis] = min;
    // Preferred is never stored below min, so the range SetLayout interpolates over cannot be
    // negative.
    totalPreferred_[axis] = std::max(min, preferred);
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // The anchors are declared row by row, three to a row, so the remainder gives the column and
    // the quotient the row. MiddleRight is 5: 5 % 3 = 2 gives 1.0 across, 5 / 3 = 1 gives 0.5
    // down.
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + PaddingTotal(axis);
    float available = rectTransform().rect().size()[axis];
    // Alignment hands out the free space: 200 available and 120 required, padding included, leave
    // 80, so centred content starts 40 past the leading padding. When the content is too large the
    // difference is negative, and centred content sticks out equally at both ends.
    return PaddingStart(axis) + (available - required) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    detail::LayoutPass::SetChildAlongAxis(child, axis, pos, size);
}

// --- HorizontalOrVerticalLayoutGroup -----------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    spacing_ = spacing;
    Changed();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlSize(bool width, bool height) {
    control_[0] = width;
    control_[1] = height;
    Changed();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
    expand_[0] = width;
    expand_[1] = height;
    Changed();
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child,
                                                                                         int axis) const {
    ChildSizes s{};
    if (!control_[axis]) {
        // The group may not resize this child, so its present size serves as both min and
        // preferred and it cannot be squeezed.
        s.min = s.preferred = detail::LayoutPass::sizeDelta(child, axis);
        s.flexible = 0;
    } else {
        s.min = child.layoutMin(axis);
        s.preferred = std::max(s.min, child.layoutPreferred(axis));
        s.flexible = child.layoutFlexible(axis);
    }
    // Force expand gives each child at least one share of the surplus; a child asking for 3 keeps
    // its 3.
    if (expand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    CollectChildren();
    const float padding = PaddingTotal(axis);
    // True when the axis runs across the line of children: width for a column, height for a row.
    // Across, the largest child decides the total; along the line, the children add up.
    const bool across = vertical_ != (axis == 1);
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    for (RectTransform* child : children_) {
        ChildSizes s = GetChildSizes(*child, axis);
        if (across) {
            totalMin = std::max(s.min + padding, totalMin);
            totalPreferred = std::max(s.preferred + padding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing_;
            totalPreferred += s.preferred + spacing_;
            totalFlexible += s.flexible;
        }
    }
    // The loop added a spacing after every child, including the last, so one is taken back. Three
    // children of 50 with spacing 10 sum to 180 and end at 170. With no children nothing was
    // added, and the total stays at the padding.
    if (!across && !children_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    SetTotals(axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    CollectChildren();
    const float size = rectTransform().rect().size()[axis];
    const bool across = vertical_ != (axis == 1);
    const float alignment = AlignmentOnAxis(axis);
    if (across) {
        const float inner = size - PaddingTotal(axis);
        for (RectTransform* child : children_) {
            ChildSizes s = GetChildSizes(*child, axis);
            // Across the line each child is sized on its own. With 80 inside the padding, a child
            // of min 20 and preferred 50 gets 50, or the full 80 if it is flexible.
            float required = Mathf::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            float start = GetStartOffset(axis, required);
            if (control_[axis]) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // A child that keeps its own size is only moved within its space: a 50 wide child
                // in 80, centred, shifts by 15.
                float offsetInCell = (required - detail::LayoutPass::sizeDelta(*child, axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = PaddingStart(axis);
    float flexibleShare = 0;
    // Space beyond the preferred total goes to flexible children in proportion. With size 300,
    // preferred 200 and a flexible total of 2, each unit gets 50. If no child is flexible, the
    // whole line is shifted by the alignment instead.
    const float surplus = size - preferredSize(axis);
    if (surplus > 0) {
        if (flexibleSize(axis) == 0) pos = GetStartOffset(axis, preferredSize(axis) - PaddingTotal(axis));
        else if (flexibleSize(axis) > 0) flexibleShare = surplus / flexibleSize(axis);
    }
    float toPreferred = 0;  // how far between the children's min and preferred sizes there is room
    // Equal totals would divide by zero. Each child's min and preferred then match too, so leaving
    // the factor at 0 gives the same sizes. Otherwise a size of 150 between min 100 and preferred
    // 200 gives 0.5, and every child grows halfway.
    if (minSize(axis) != preferredSize(axis)) {
        toPreferred = Mathf::Clamp01((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)));
    }
    for (RectTransform* child : children_) {
        ChildSizes s = GetChildSizes(*child, axis);
        float childSize = Mathf::LerpUnclamped(s.min, s.preferred, toPreferred) + s.flexible * flexibleShare;
        if (control_[axis]) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - detail::LayoutPass::sizeDelta(*child, axis)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Advances by the allotted space, not by the child's own size, so a child that is not
        // controlled still takes up its full share.
        pos += childSize + spacing_;
    }
}

// --- GridLayoutGroup ---------------------------------------------------------------------------

void GridLayoutGroup::SetCellSize(Vector2 size) {
    cellSize_ = size;
    Changed();
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    spacing_ = spacing;
    Changed();
}

void GridLayoutGroup::SetStartCorner(Corner corner) {
    startCorner_ = corner;
    Changed();
}

void GridLayoutGroup::SetStartAxis(Axis axis) {
    startAxis_ = axis;
    Changed();
}

void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
    constraint_ = constraint;
    // The count is used as a divisor, so it is kept at 1 or more.
    constraintCount_ = std::max(count, 1);
    Changed();
}

namespace {
// Rounds up so that a part-filled line counts: 7 children at 3 to a line need 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
int CellsThatFit(float space, float padding, float cell, float spacing) {
    if (cell + spacing <= 0) return INT_MAX;
    // A line of n cells has n - 1 gaps, so one spacing is added to the space before dividing: 320
    // with cells of 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps rounding error
    // from losing a cell that fits exactly. At least one cell is reported even when none fits.
    return std::max(1, static_cast<int>(std::floor((space - padding + spacing + 0.001f) / (cell + spacing))));
}
}  // namespace

// Counts the children already in children_, so CollectChildren must run first.
int GridLayoutGroup::ColumnsFor(float width) const {
    const int n = static_cast<int>(children_.size());
    switch (constraint_) {
        case Constraint::FixedColumnCount: return constraintCount_;
        case Constraint::FixedRowCount: return CeilDiv(n, constraintCount_);
        case Constraint::Flexible: break;
    }
    return CellsThatFit(width, padding().horizontal(), cellSize_.x, spacing_.x);
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    CollectChildren();
    const int n = static_cast<int>(children_.size());
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint_ == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = constraintCount_;
        } else if (constraint_ == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(n, constraintCount_);
        } else {
            // Without a constraint the grid can shrink to one column but prefers to be about
            // square: 10 children ask for 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        }
        auto width = [&](int columns) {
            return padding().horizontal() + (cellSize_.x + spacing_.x) * static_cast<float>(columns) - spacing_.x;
        };
        SetTotals(0, width(minColumns), width(preferredColumns), -1);
        return;
    }
    int rows;
    // A flexible grid's row count depends on how many columns fit the final width, which is why
    // height is measured after width is settled.
    if (constraint_ == Constraint::FixedColumnCount) rows = CeilDiv(n, constraintCount_);
    else if (constraint_ == Constraint::FixedRowCount) rows = constraintCount_;
    else rows = CeilDiv(n, ColumnsFor(rectTransform().rect().width));
    float height = padding().vertical() + (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
    SetTotals(1, height, height, -1);
}

void GridLayoutGroup::SetLayout(int axis) {
    CollectChildren();
    const int n = static_cast<int>(children_.size());
    // With no children the upper bounds of the clamps below would be 0, under their lower bound of
    // 1, which std::clamp does not allow.
    if (n == 0) return;
    if (axis == 0) {
        // Widths first; positions wait for the vertical call, when both sides are known.
        for (RectTransform* child : children_) SetChildAlongAxis(*child, 0, 0, cellSize_.x);
        return;
    }
    const Rect r = rectTransform().rect();
    int columns, rows;
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = constraintCount_;
        rows = CeilDiv(n, columns);
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
        columns = CeilDiv(n, rows);
    } else {
        columns = CellsThatFit(r.width, padding().horizontal(), cellSize_.x, spacing_.x);
        rows = CellsThatFit(r.height, padding().vertical(), cellSize_.y, spacing_.y);
    }
    const bool byRow = startAxis_ == Axis::Horizontal;
    // The number of cells filled before wrapping to the next line: a row's length when filling by
    // rows, a column's when filling by columns.
    const int perLine = std::max(1, byRow ? columns : rows);
    int usedColumns, usedRows;
    // Counts only the cells the children can occupy, so alignment works on the visible block: 2
    // children in a grid 5 columns wide are centred as 2 columns.
    if (byRow) {
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, CeilDiv(n, perLine));
    } else {
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
    }
    const float requiredX = static_cast<float>(usedColumns) * cellSize_.x + static_cast<float>(usedColumns - 1) * spacing_.x;
    const float requiredY = static_cast<float>(usedRows) * cellSize_.y + static_cast<float>(usedRows - 1) * spacing_.y;
    const float startX = GetStartOffset(0, requiredX);
    const float startY = GetStartOffset(1, requiredY);
    const int corner = static_cast<int>(startCorner_);
    for (int i = 0; i < n; ++i) {
        // With 3 to a line, child 5 lands at column 2, row 1 when filling by rows, and at column
        // 1, row 2 when filling by columns.
        int x = byRow ? i % perLine : i / perLine;
        int y = byRow ? i / perLine : i % perLine;
        // Odd corners are on the right and the last two are at the bottom, so the index is
        // mirrored within the used block: with 3 columns, column 0 becomes 2.
        if (corner % 2 == 1) x = usedColumns - 1 - x;
        if (corner / 2 == 1) y = usedRows - 1 - y;
        SetChildAlongAxis(*children_[static_cast<std::size_t>(i)], 0, startX + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
        SetChildAlongAxis(*children_[static_cast<std::size_t>(i)], 1, startY + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
    }
}

// --- ContentSizeFitter -------------------------------------------------------------------------

void ContentSizeFitter::Changed() {
    if (auto* rt = dynamic_cast<RectTransform*>(&transform())) rt->MarkLayoutDirty();
}

void ContentSizeFitter::OnEnable() {
    RectTransform::PartEnabled(*this);
    Changed();
}

void ContentSizeFitter::OnDisable() {
    RectTransform::PartDisabled(*this);
    Changed();
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    // Index 0 holds the horizontal mode and 1 the vertical, matching the axis numbers that fit()
    // takes.
    fit_[0] = mode;
    Changed();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    fit_[1] = mode;
    Changed();
}

}  // namespace qx::platform
