/*
 * Lays out a tree of rectangles below one root, finishing the x axis before starting on y. For
 * each axis CalculateInputs gathers the wanted sizes from the leaves up, and Place then hands out
 * sizes and positions from the root down. A layout group takes its turn inside Place, once its own
 * rectangle is known and before its children are visited, so what it writes to them counts in the
 * same pass.
 */
#include "platform/ui/detail/LayoutPass.h"

#include <algorithm>
#include <climits>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace qx::platform::detail {
namespace {

int g_depth = 0;  // passes in progress (a pass never starts another, but reads inside it are fine)
RectTransform* g_root = nullptr;

RectTransform* AsRect(GameObject& go) { return RectTransform::Of(go); }

// Highest priority wins; ties take the largest value; values below 0 say nothing.
struct Pick {
    float value;
    int priority = INT_MIN;
    // Offers of 50 at priority 0 and 30 at priority 1 leave 30; another 40 at priority 1 raises it
    // to 40. The lowest possible starting priority lets the first usable offer in.
    void Offer(float v, int p) {
        if (v < 0) return;
        if (p > priority || (p == priority && v > value)) {
            value = v;
            priority = p;
        }
    }
};

}  // namespace

bool LayoutPass::running() { return g_depth > 0; }

float LayoutPass::sizeDelta(const RectTransform& rt, int axis) { return rt.sizeDelta_[axis]; }

void LayoutPass::Run(RectTransform& root) {
    ++g_depth;
    RectTransform* previousRoot = g_root;
    g_root = &root;
    root.layoutDirty_ = false;
    if (root.lastRoot_.get() != &root) root.lastRoot_ = &root;
    Canvas* canvas = root.gameObject().GetComponent<Canvas>();
    if (canvas && canvas->enabled() && canvas->renderMode() != RenderMode::WorldSpace) canvas->ApplyScreenPose(root);
    for (int axis = 0; axis < 2; ++axis) {
        // Heights are measured when the widths are already final, which wrapped content needs.
        CalculateInputs(root, axis);
        // The root is placed without a parent: its sizeDelta is its size and its anchor reference
        // stays as it is.
        Place(root, axis, 0, 0, false);
    }
    g_root = previousRoot;
    --g_depth;
}

void LayoutPass::CalculateInputs(RectTransform& node, int axis) {
    GameObject& go = node.gameObject();
    // Children go first, so their results are ready when this node's elements are asked.
    for (const auto& child : go.children()) {
        if (!child->activeSelf()) continue;
        if (RectTransform* rt = AsRect(*child)) CalculateInputs(*rt, axis);
    }
    Pick min{0}, preferred{0}, flexible{0};
    auto offer = [&](ILayoutElement& element) {
        element.CalculateLayoutInput(axis);
        int p = element.layoutPriority();
        min.Offer(element.minSize(axis), p);
        preferred.Offer(element.preferredSize(axis), p);
        flexible.Offer(element.flexibleSize(axis), p);
    };
    const UiParts& parts = node.parts_;
    // When the node's short list could not hold all its elements, the components are searched
    // instead.
    if (parts.elementsOverflow) {
        for (const auto& c : go.components()) {
            auto* element = dynamic_cast<ILayoutElement*>(c.get());
            if (element && c->enabled()) offer(*element);
        }
    } else {
        for (int i = 0; i < parts.elementCount; ++i) offer(*parts.elements[i]);
    }
    node.min_[axis] = min.value;
    // Never below the minimum: a minimum of 80 with a preferred 50 gives 80.
    node.preferred_[axis] = std::max(min.value, preferred.value);
    node.flexible_[axis] = flexible.value;
}

void LayoutPass::Place(RectTransform& node, int axis, float parentMin, float parentSize, bool hasParent) {
    GameObject& go = node.gameObject();
    const float anchorSpan = node.anchorMax_[axis] - node.anchorMin_[axis];
    if (ContentSizeFitter* fitter = node.parts_.fitter) {
        ContentSizeFitter::FitMode mode = fitter->fit(axis);
        if (mode != ContentSizeFitter::FitMode::Unconstrained) {
            float size = mode == ContentSizeFitter::FitMode::MinSize ? node.min_[axis] : node.preferred_[axis];
            // Solved backwards from the size formula below. For a wanted 150 in a parent of 200
            // with anchors half the parent apart, sizeDelta becomes 50, and 100 + 50 gives 150
            // again.
            node.sizeDelta_[axis] = hasParent ? size - parentSize * anchorSpan : size;
        }
    }
    const float size = hasParent ? parentSize * anchorSpan + node.sizeDelta_[axis] : node.sizeDelta_[axis];
    const float ref = hasParent ? parentMin + parentSize * (node.anchorMin_[axis] + anchorSpan * node.pivot_[axis])
                                : node.anchorRef_[axis];
    // When the anchor point moves, the node moves with it and keeps its offset: a reference going
    // from 100 to 150 takes a position of 110 to 160.
    if (ref != node.anchorRef_[axis]) {
        Vector3 local = node.localPosition();
        local[axis] += ref - node.anchorRef_[axis];
        node.anchorRef_[axis] = ref;
        node.SetLocalPosition(local);
    }
    if (axis == 0) {
        // The rectangle is relative to the pivot: width 200 with the pivot at 0.5 starts at -100.
        node.rect_.x = -node.pivot_.x * size;
        node.rect_.width = size;
    } else {
        node.rect_.y = -node.pivot_.y * size;
        node.rect_.height = size;
    }
    if (LayoutGroup* group = node.parts_.layoutGroup) group->SetLayout(axis);
    const float min = axis == 0 ? node.rect_.x : node.rect_.y;
    for (const auto& child : go.children()) {
        RectTransform* rt = AsRect(*child);
        if (!rt) continue;
        // The y pass visits the same nodes, so recording the root once is enough.
        if (axis == 0 && rt->lastRoot_.get() != g_root) rt->lastRoot_ = g_root;
        Place(*rt, axis, min, size, true);
    }
}

void LayoutPass::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Anchored at the parent's top-left corner: x grows to the right, positions go down from the top.
    child.anchorMin_[axis] = child.anchorMax_[axis] = axis == 0 ? 0.0f : 1.0f;
    // A negative size keeps the child's present one.
    if (size >= 0) child.sizeDelta_[axis] = size;
    const float s = child.sizeDelta_[axis];
    // On y, a position of 10 and size of 30 with the pivot at 0.5 give -25, which puts the top
    // edge 10 below the parent's.
    const float anchored = axis == 0 ? pos + s * child.pivot_[axis] : -pos - s * (1.0f - child.pivot_[axis]);
    Vector3 local = child.localPosition();
    // anchorRef_ may still belong to the old anchors; when Place reaches the child it shifts the
    // position by the difference.
    const float target = child.anchorRef_[axis] + anchored;
    if (local[axis] != target) {
        local[axis] = target;
        child.SetLocalPosition(local);
    }
}

}  // namespace qx::platform::detail
