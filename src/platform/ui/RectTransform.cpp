/*
 * Decides when interface rectangles are recomputed and keeps each object's record of its enabled
 * parts. A setter that can change a size stores its value and flags the topmost RectTransform;
 * rect() climbs to that same root and runs the pass there if the flag is set. Position is kept
 * apart from this: it lives in the transform's local position, as anchorRef_ plus the anchored
 * position, so moving flags nothing. Components report to PartEnabled and PartDisabled, and those
 * calls must come in pairs for the counts to hold.
 */
#include "platform/ui/RectTransform.h"

#include <typeinfo>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/detail/LayoutPass.h"

namespace qx::platform {
namespace {
// Null also when the parent has a plain Transform, so such an object in between splits a hierarchy
// into separate layout roots.
RectTransform* RectParent(const RectTransform& rt) {
    GameObject* p = rt.gameObject().parent();
    return p ? RectTransform::Of(*p) : nullptr;
}

template <class T>
T* FirstOther(const GameObject& go, const Component& leaving) {
    for (const auto& c : go.components()) {
        // The leaving component is skipped by address, whatever its own enabled state says at that
        // moment.
        if (c.get() == &leaving || !c->isActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

// The pointer keeps the part enabled first while the count takes in each one. One component may be
// recorded under several kinds, since each cast is tried on its own.
template <class T>
void Add(Component& part, T*& first, std::uint8_t& count) {
    if (auto* t = dynamic_cast<T*>(&part)) {
        if (!first) first = t;
        ++count;
    }
}

template <class T>
void Remove(Component& part, T*& first, std::uint8_t& count) {
    auto* t = dynamic_cast<T*>(&part);
    // The zero test keeps the unsigned count from wrapping to 255.
    if (!t || count == 0) return;
    --count;
    // With graphics A then B enabled, disabling B leaves A in place, while disabling A lowers the
    // count to 1 and searches the object for B. At zero there is nothing to search for.
    if (first == t) first = count > 0 ? FirstOther<T>(part.gameObject(), part) : nullptr;
}
}  // namespace

RectTransform* RectTransform::Of(GameObject& go) {
    Transform& t = go.transform();
    // The type's own identity, not a walk through its bases: RectTransform is final.
    return typeid(t) == typeid(RectTransform) ? static_cast<RectTransform*>(&t) : nullptr;
}

const RectTransform* RectTransform::Of(const GameObject& go) { return Of(const_cast<GameObject&>(go)); }

void RectTransform::PartEnabled(Component& part) {
    RectTransform* rt = Of(part.gameObject());
    if (!rt) return;
    UiParts& p = rt->parts_;
    Add<Graphic>(part, p.graphic, p.graphics);
    Add<LayoutGroup>(part, p.layoutGroup, p.layoutGroups);
    Add<ContentSizeFitter>(part, p.fitter, p.fitters);
    if (auto* e = dynamic_cast<ILayoutElement*>(&part)) {
        // Nothing here clears the overflow flag, even when elements leave: the array may then have
        // room again and still lack the fifth element.
        if (p.elementCount < UiParts::kElements) p.elements[p.elementCount++] = e;
        else p.elementsOverflow = true;
    }
    if (dynamic_cast<CanvasGroup*>(&part)) ++p.canvasGroups;
    if (dynamic_cast<RectMask2D*>(&part)) ++p.masks;
    if (dynamic_cast<Canvas*>(&part)) ++p.canvases;
}

void RectTransform::PartDisabled(Component& part) {
    RectTransform* rt = Of(part.gameObject());
    if (!rt) return;
    UiParts& p = rt->parts_;
    Remove<Graphic>(part, p.graphic, p.graphics);
    Remove<LayoutGroup>(part, p.layoutGroup, p.layoutGroups);
    Remove<ContentSizeFitter>(part, p.fitter, p.fitters);
    if (auto* e = dynamic_cast<ILayoutElement*>(&part)) {
        for (int i = 0; i < p.elementCount; ++i) {
            if (p.elements[i] != e) continue;
            // Closing the gap keeps the remaining elements in the order they were enabled. An
            // element that never fitted is not found and changes nothing.
            for (int k = i + 1; k < p.elementCount; ++k) p.elements[k - 1] = p.elements[k];
            --p.elementCount;
            break;
        }
    }
    if (dynamic_cast<CanvasGroup*>(&part) && p.canvasGroups > 0) --p.canvasGroups;
    if (dynamic_cast<RectMask2D*>(&part) && p.masks > 0) --p.masks;
    if (dynamic_cast<Canvas*>(&part) && p.canvases > 0) --p.canvases;
}

bool RectTransform::inLayoutPass() { return detail::LayoutPass::running(); }

RectTransform& RectTransform::layoutRoot() const {
    const RectTransform* rt = this;
    while (RectTransform* p = RectParent(*rt)) rt = p;
    return const_cast<RectTransform&>(*rt);
}

void RectTransform::MarkLayoutDirty() {
    // Marks made by the pass itself are dropped; otherwise its own writes would leave the root
    // stale again.
    if (detail::LayoutPass::running()) return;
    layoutRoot().layoutDirty_ = true;
}

void RectTransform::EnsureLayout() const {
    // Lets code inside a pass read rect() without starting a second pass; it gets the rectangle as
    // it stands.
    if (detail::LayoutPass::running()) return;
    RectTransform& root = layoutRoot();
    // A changed screen calls no setter here, so a root that looks up to date still asks its
    // canvas.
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
    // Either it was never laid out, or it was its own root and now has a parent. A child whose
    // last root lies above it falls through, so plain moves stay cheap.
    if (!last || (last == this && RectParent(*this))) MarkLayoutDirty();
}

void RectTransform::OnSiblingOrderChanged() { MarkLayoutDirty(); }

void RectTransform::OnTransformParentChanged() {
    // The hierarchy left behind is stale too, as its layout may have depended on this child.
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
    // Writing the same size again costs no pass.
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    MarkLayoutDirty();
}

// Uses the reference point of the last pass and does not run a pending one.
Vector2 RectTransform::anchoredPosition() const {
    Vector3 local = localPosition();
    return Vector2(local.x, local.y) - anchorRef_;
}

// Depth is kept, and an unchanged position is not written.
void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector3 local = localPosition();
    Vector3 target(anchorRef_.x + p.x, anchorRef_.y + p.y, local.z);
    if (target != local) SetLocalPosition(target);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_); }

// Moves the bottom-left corner and holds the top-right. With size 100, pivot 0.5 and position 0,
// going from -50 to -30 gives offset 20, size 80 and position 10, so the far edge stays at 10 + 40
// = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 position = anchoredPosition() + offset * (Vector2(1, 1) - pivot_);
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(position);
}

// The mirror case: the position shifts by the pivot's share, so the bottom-left corner stays put.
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
    // With margin 10 and pivot 0, sizeDelta is -20 and the position 10, which puts the offsets at
    // 10 and -10.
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
    // A size is the anchors' span of the parent plus sizeDelta. For 300 in a parent of 400 with
    // anchors 0 to 1, sizeDelta becomes -100. Without a RectTransform parent the span counts as 0.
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
    // Must come before the matrix is read: it may run a pending pass, which can shift positions.
    GetLocalCorners(corners);
    const Matrix4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(corners[i], 1.0f));
}

}  // namespace qx::platform
