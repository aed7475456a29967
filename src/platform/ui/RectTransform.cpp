#include "platform/ui/RectTransform.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/detail/LayoutPass.h"

namespace qx::platform {
namespace {
RectTransform* RectParent(const RectTransform& rt) { return dynamic_cast<RectTransform*>(rt.parent()); }
}  // namespace

bool RectTransform::inLayoutPass() { return detail::LayoutPass::running(); }

RectTransform& RectTransform::layoutRoot() const {
    const RectTransform* rt = this;
    while (RectTransform* p = RectParent(*rt)) rt = p;
    return const_cast<RectTransform&>(*rt);
}

void RectTransform::MarkLayoutDirty() {
    if (detail::LayoutPass::running()) return;
    layoutRoot().layoutDirty_ = true;
}

void RectTransform::EnsureLayout() const {
    if (detail::LayoutPass::running()) return;
    RectTransform& root = layoutRoot();
    if (!root.layoutDirty_) {
        Canvas* canvas = root.gameObject().GetComponent<Canvas>();
        if (!canvas || !canvas->ScreenChanged()) return;
    }
    detail::LayoutPass::Run(root);
}

void RectTransform::OnDisable() { MarkLayoutDirty(); }

void RectTransform::OnWorldChanged() {
    // Only joining a hierarchy matters here (a detached piece attached with AddChild); moves of
    // a laid-out hierarchy change no sizes, and a moving screen in the room must not relayout.
    RectTransform* last = lastRoot_.get();
    if (!last || (last == this && RectParent(*this))) MarkLayoutDirty();
}

void RectTransform::OnSiblingOrderChanged() { MarkLayoutDirty(); }

void RectTransform::OnTransformParentChanged() {
    if (RectTransform* old = lastRoot_.get()) old->MarkLayoutDirty();
    MarkLayoutDirty();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    MarkLayoutDirty();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    MarkLayoutDirty();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    MarkLayoutDirty();
}

void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    MarkLayoutDirty();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    MarkLayoutDirty();
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 local = localPosition();
    return Vector2(local.x, local.y) - anchorRef_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector3 local = localPosition();
    Vector3 target(anchorRef_.x + p.x, anchorRef_.y + p.y, local.z);
    if (target != local) SetLocalPosition(target);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_); }

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 position = anchoredPosition() + offset * (Vector2(1, 1) - pivot_);
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 position = anchoredPosition() + offset * pivot_;
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(position);
}

void RectTransform::Stretch(float margin) {
    anchorMin_ = Vector2(0, 0);
    anchorMax_ = Vector2(1, 1);
    sizeDelta_ = Vector2(-2 * margin, -2 * margin);
    MarkLayoutDirty();
    // The pivot's offset that keeps equal margins on both sides.
    SetAnchoredPosition(margin * (Vector2(1, 1) - 2.0f * pivot_));
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin_ = anchorMax_ = anchor;
    sizeDelta_ = size;
    MarkLayoutDirty();
    SetAnchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    float parentSize = 0;
    if (RectTransform* p = RectParent(*this)) parentSize = p->rect().size()[axis];
    Vector2 d = sizeDelta_;
    d[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(d);
}

Rect RectTransform::rect() const {
    EnsureLayout();
    return rect_;
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    const Matrix4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(corners[i], 1.0f));
}

}  // namespace qx::platform
