/*
 * Turns presses and drags into a value within a range and shows it by moving the anchors of the
 * fill and handle. A pointer position becomes a 0 to 1 fraction in UpdateDrag, then a value in
 * SetNormalizedValue, and Set clamps it, stores it, redraws and notifies. Programmatic changes go
 * through the same Set, while OnEnable corrects the value without raising the event.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace qx::platform {

float Slider::Clamp(float v) const {
    if (!std::isfinite(v)) v = min_;
    // The limits may be given in descending order, so they are sorted before clamping.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Compared after clamping, so setting 15 on a slider already at its maximum of 10 raises
    // nothing.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // Set returns early when the value is unchanged, yet its fraction of the new range may differ:
    // 5 moves from 0.5 in 0 to 10 to 0 in 5 to 10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(v))); }

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float t = normalizedValue();
    if (RectTransform* fill = fill_.get()) {
        Vector2 lo(0, 0), hi(1, 1);
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. The other axis stays
        // fully stretched.
        if (reversed()) lo[a] = 1 - t;
        else hi[a] = t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handle_.get()) {
        Vector2 lo(0, 0), hi(1, 1);
        lo[a] = hi[a] = reversed() ? 1 - t : t;
        handle->SetAnchors(lo, hi);
    }
}

// Anchors are fractions of the parent, so the pointer is measured in the same rectangle that the
// handle, or else the fill, moves in.
RectTransform* Slider::ClickRect() const {
    if (RectTransform* handle = handle_.get()) {
        if (auto* parent = dynamic_cast<RectTransform*>(handle->parent())) return parent;
    }
    if (RectTransform* fill = fill_.get()) {
        if (auto* parent = dynamic_cast<RectTransform*>(fill->parent())) return parent;
    }
    return &rectTransform();
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* area = ClickRect();
    Vector2 local;
    if (!data.LocalPoint(*area, local)) return;
    Rect r = area->rect();
    const int a = axis();
    if (r.size()[a] <= 0) return;
    // For an area from -100 to 100, a pointer at 50 with no offset gives (50 + 100) / 200 = 0.75,
    // or 0.25 when reversed.
    float t = Mathf::Clamp01((local[a] - offset_[a] - r.min()[a]) / r.size()[a]);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return;
    offset_ = Vector2(0, 0);
    // Grabbing the handle keeps it where it was grabbed; pressing beside it jumps there.
    if (RectTransform* handle = handle_.get()) {
        Vector2 local;
        if (data.LocalPoint(*handle, local) && handle->rect().Contains(local)) {
            // Grabbed 6 right of its centre, the handle keeps that 6 subtracted during the drag,
            // so it does not jump to the pointer.
            offset_ = local - handle->rect().center();
            UpdateDrag(data);
            return;
        }
    }
    UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (!IsInteractable()) return;
    UpdateDrag(data);
}

}  // namespace qx::platform
