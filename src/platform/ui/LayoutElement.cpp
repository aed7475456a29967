/*
 * Keeps the sizes and ignore flag set on an object and marks its RectTransform's layout dirty
 * after each setter, enable or disable.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/ui/RectTransform.h"

namespace qx::platform {

void LayoutElement::Changed() {
    if (auto* rt = dynamic_cast<RectTransform*>(&transform())) rt->MarkLayoutDirty();
}

void LayoutElement::OnEnable() {
    RectTransform::PartEnabled(*this);
    Changed();
}

void LayoutElement::OnDisable() {
    RectTransform::PartDisabled(*this);
    Changed();
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    ignoreLayout_ = ignore;
    Changed();
}

void LayoutElement::SetMinSize(int axis, float value) {
    // The mask keeps the index inside the two-entry array: 0 is width, 1 is height.
    min_[axis & 1] = value;
    Changed();
}

void LayoutElement::SetPreferredSize(int axis, float value) {
    preferred_[axis & 1] = value;
    Changed();
}

void LayoutElement::SetFlexibleSize(int axis, float value) {
    flexible_[axis & 1] = value;
    Changed();
}

}  // namespace qx::platform
