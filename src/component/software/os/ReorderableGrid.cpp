/*
 * Reorders children live while one is dragged. OnBeginDrag remembers the child and its starting
 * index, OnDrag moves it to the index of the child nearest the pointer, and OnEndDrag compares the
 * final index with the first and raises Dropped if they differ. Release restores the opacity and
 * clears the drag state, both at the end and before a new drag.
 */
#include "component/software/os/ReorderableGrid.h"

#include <limits>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace qx::component::software::os {

using namespace qx::platform;

namespace {

constexpr float kDraggedAlpha = 0.55f;

void SetAlpha(GameObject& go, float alpha) {
    CanvasGroup* group = go.GetComponent<CanvasGroup>();
    if (!group) group = &go.AddComponent<CanvasGroup>();
    group->SetAlpha(alpha);
}

}  // namespace

GameObject* ReorderableGrid::ChildOf(GameObject* go) const {
    // Climbs from the pressed object, which may lie deep inside a child, until the parent is this
    // grid; null when the climb runs out.
    for (; go; go = go->parent()) {
        if (go->parent() == &gameObject()) return go;
    }
    return nullptr;
}

void ReorderableGrid::OnBeginDrag(PointerEventData& data) {
    Release();
    if (!dragEnabled) return;
    GameObject* child = ChildOf(data.pointerPressRaycast.gameObject.get());
    if (!child || !child->activeInHierarchy()) return;
    dragged_ = child;
    from_ = static_cast<int>(child->transform().GetSiblingIndex());
    SetAlpha(*child, kDraggedAlpha);
}

int ReorderableGrid::NearestIndex(const PointerEventData& data) const {
    if (!data.hasWorldPosition) return -1;
    // Pointer and middles are compared in the grid's own space, so its rotation and scale do not
    // skew the distances. Squared distance is enough for finding the smallest, and on a tie the
    // lower index stays.
    const Vector3 pointer = transform().InverseTransformPoint(data.worldPosition);
    float best = std::numeric_limits<float>::max();
    int index = -1;
    const Transform& self = transform();
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        GameObject& child = self.GetChild(i)->gameObject();
        RectTransform* rect = RectTransform::Of(child);
        if (!rect || !child.activeSelf()) continue;
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        const Vector3 middle = transform().InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
        const float dx = middle.x - pointer.x, dy = middle.y - pointer.y;
        const float distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            index = static_cast<int>(i);
        }
    }
    return index;
}

void ReorderableGrid::OnDrag(PointerEventData& data) {
    GameObject* child = dragged_.get();
    if (!child || !dragEnabled) return;
    const int target = NearestIndex(data);
    if (target >= 0 && target != static_cast<int>(child->transform().GetSiblingIndex())) {
        child->transform().SetSiblingIndex(static_cast<std::size_t>(target));
    }
}

void ReorderableGrid::OnEndDrag(PointerEventData& data) {
    GameObject* child = dragged_.get();
    if (!child) return;
    // The last pointer position counts too, even if no OnDrag came for it.
    OnDrag(data);
    const int to = static_cast<int>(child->transform().GetSiblingIndex());
    // Copied out because Release resets it. Release comes before the event so that handlers see
    // Dragging() false. With children A B C D, dropping B on D's place gives A C D B and raises
    // {1, 3}.
    const int from = from_;
    const bool enabled = dragEnabled;
    Release();
    if (enabled && from >= 0 && to != from) Dropped.Raise(ReorderEvent{from, to});
}

void ReorderableGrid::Release() {
    if (GameObject* child = dragged_.get()) SetAlpha(*child, 1);
    dragged_ = nullptr;
    from_ = -1;
}

}  // namespace qx::component::software::os
