/*
 * Moves a content rectangle behind a viewport in answer to drags, the wheel and calls from code.
 * GetBounds brings both rectangles into the viewport's space, and the normalized position and the
 * edge corrections are worked out from that. Drag and wheel handlers place the content at once;
 * LateUpdate then springs it back or lets it coast, measures speed during a drag and reports
 * changes. These moves go through SetContentPosition, which holds an axis that is switched off,
 * while SetNormalizedPosition writes the position itself.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/scene/Time.h"
#include "platform/ui/RectTransform.h"

namespace qx::platform {
namespace {
// Stretching past the edge gives less and less.
float RubberDelta(float overStretching, float viewSize) {
    // Also keeps the division below from meeting a zero size.
    if (viewSize <= 0) return 0;
    float sign = overStretching < 0 ? -1.0f : 1.0f;
    // Approaches viewSize without reaching it: in a view of 100, pulling 100 past the edge gives
    // (1 - 1 / 1.55) * 100, about 35.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}
}  // namespace

RectTransform& ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return *v;
    // The cast requires this object's own transform to be a RectTransform when no viewport is set.
    return static_cast<RectTransform&>(transform());
}

ScrollRect::Bounds ScrollRect::GetBounds() const {
    Bounds b;
    RectTransform& view = viewport();
    b.view = view.rect();
    RectTransform* content = content_.get();
    if (!content) {
        // Equal bounds mean nothing is hidden and no correction is due.
        b.content = b.view;
        return b;
    }
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    Matrix4 toView = glm::inverse(view.localToWorldMatrix());
    // Starting from opposite extremes, the first corner replaces both. The box around all four
    // corners also covers content that is rotated or scaled.
    Vector2 lo(1e30f), hi(-1e30f);
    for (const Vector3& c : corners) {
        Vector2 p(toView * Vector4(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view lines up by its pivot, as if it filled the view.
    Rect r = Rect::MinMax(lo, hi);
    Vector2 excess = b.view.size() - r.size();
    Vector2 pivot = content->pivot();
    for (int a = 0; a < 2; ++a) {
        if (excess[a] > 0) {
            // A list 100 high with pivot y 1 in a view of 300 has an excess of 200: its bottom
            // drops by 200 and its top stays, so it rests at the upper edge.
            float lo2 = (a == 0 ? r.x : r.y) - excess[a] * pivot[a];
            if (a == 0) r = Rect(lo2, r.y, r.width + excess[a], r.height);
            else r = Rect(r.x, lo2, r.width, r.height + excess[a]);
        }
    }
    b.content = r;
    return b;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds b = GetBounds();
    float content = b.content.size()[axis], view = b.view.size()[axis];
    float contentMin = b.content.min()[axis], viewMin = b.view.min()[axis];
    // With nothing to scroll the division would be by zero or nearly so, and the answer is one end
    // or the other.
    if (content <= view || std::fabs(content - view) < 1e-4f) return viewMin > contentMin ? 1.0f : 0.0f;
    // 0 means the lower or left edges meet, 1 the upper or right ones. Content of 500 in a view of
    // 200, starting 150 before it, gives 150 / 300 = 0.5.
    return (viewMin - contentMin) / (content - view);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

// The reverse of NormalizedPosition: 0.5 with 300 hidden puts the content's start 150 before the
// view's. The value is not clamped.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = content_.get();
    if (!content) return;
    Bounds b = GetBounds();
    float hidden = b.content.size()[axis] - b.view.size()[axis];
    float contentMin = b.view.min()[axis] - value * hidden;
    float delta = contentMin - b.content.min()[axis];
    if (std::fabs(delta) <= 0.01f) return;
    Vector2 position = content->anchoredPosition();
    position[axis] += delta;
    content->SetAnchoredPosition(position);
    // Otherwise leftover speed would carry the content away from the place just set.
    velocity_[axis] = 0;
}

// The correction that brings the content's edge back to the view's after a move by delta. With a
// view of 0 to 200 and content of 0 to 500, a delta of 30 opens a gap at the start and returns
// -30. Zero means no gap, or an axis that is switched off.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0, 0);
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds b = GetBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        float cmin = b.content.min()[a] + delta[a], cmax = b.content.max()[a] + delta[a];
        float vmin = b.view.min()[a], vmax = b.view.max()[a];
        if (cmin > vmin) offset[a] = vmin - cmin;
        else if (cmax < vmax) offset[a] = vmax - cmax;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* content = content_.get();
    if (!content) return;
    Vector2 current = content->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    (void)data;
    // Pressing stops content that is still coasting.
    velocity_ = Vector2(0, 0);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* content = content_.get();
    if (!content || !isActiveAndEnabled()) return;
    // Without a local point the drag does not begin, and OnDrag ignores what follows.
    if (!data.LocalPoint(viewport(), pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* content = content_.get();
    if (!dragging_ || !content) return;
    Vector2 local;
    if (!data.LocalPoint(viewport(), local)) return;
    // Measured from where the drag began, not from the last event, so the resistance at the edge
    // does not build up from one event to the next.
    Vector2 position = contentStart_ + (local - pointerStart_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds b = GetBounds();
        for (int a = 0; a < 2; ++a) {
            // The offset points back inside, so subtracting lets part of the pull show: 100 past
            // the edge of a 100 view is first corrected fully, then let out by about 35.
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], b.view.size()[a]);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    (void)data;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* content = content_.get();
    if (!content || !isActiveAndEnabled()) return;
    Vector2 delta = data.scrollDelta;
    // A wheel turned up shows what is above: the content moves down.
    delta.y = -delta.y;
    // A list with one axis follows whichever wheel direction is stronger, so a sideways wheel also
    // scrolls a vertical list.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    } else if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate brings it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentPosition(position);
    data.Use();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.get();
    if (!content) return;
    // Interface motion runs in real time: lists scroll while the game is paused.
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2(0, 0));
    if (!dragging_ && dt > 0 && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
        Vector2 position = content->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                // Springs back over about `elasticity` seconds.
                float step = offset[a] * Mathf::Clamp01(dt / std::max(elasticity, 1e-3f));
                // The last half unit is taken in one go, since shrinking steps would never quite
                // arrive.
                position[a] += std::fabs(offset[a]) < 0.5f ? offset[a] : step;
                velocity_[a] = 0;
            } else if (inertia) {
                // Raising to dt makes the rate the share of speed left after one second, whatever
                // the frame rate.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 now = content->anchoredPosition();
        Vector2 v = (now - previousPosition_) / dt;
        // Blends towards the measured speed, a fifth of the way at a dt of 0.02, so that one
        // uneven frame does not decide the speed after release.
        velocity_ = velocity_ + (v - velocity_) * Mathf::Clamp01(dt * 10);
    }
    // Kept up to date outside drags too, so a drag's first measurement spans one frame only.
    previousPosition_ = content->anchoredPosition();
    Vector2 normalized = normalizedPosition();
    if (normalized != lastNormalized_) {
        // (-1, -1) stands for no value yet: the first real one is stored without raising the
        // event.
        bool first = lastNormalized_ == Vector2(-1, -1);
        lastNormalized_ = normalized;
        if (!first) onValueChanged.Raise(normalized);
    }
}

}  // namespace qx::platform
