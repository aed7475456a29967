#include "platform/ui/DrawList.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace qx::platform {
namespace {

struct DrawWalk {
    Matrix4 toCanvas;
    Rect canvasRect;
    std::vector<UiDrawItem>& out;
    int depth = 0;
};

Rect Bounds(const Vector2 (&c)[4]) {
    Vector2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    Vector2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return Rect::MinMax(lo, hi);
}

void Walk(DrawWalk& w, GameObject& go, float alpha, bool clipped, Rect clip, bool root) {
    if (!go.activeSelf()) return;
    if (!root) {
        // A nested canvas that sorts on its own is drawn and hit on its own.
        if (Canvas* nested = go.GetComponent<Canvas>(); nested && nested->enabled() && nested->overrideSorting()) return;
    }
    auto* rt = dynamic_cast<RectTransform*>(&go.transform());
    const auto& components = go.components();
    // Groups fade the object's own graphics too; masks clip only what is below the object.
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* group = dynamic_cast<CanvasGroup*>(components[i].get());
        if (group && group->enabled()) alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* g = dynamic_cast<Graphic*>(components[i].get());
        if (!g || !g->enabled() || !rt) continue;
        ++w.depth;
        UiDrawItem item;
        item.graphic = g;
        item.color = g->color() * g->tint();
        item.color.a *= alpha;
        if (!(item.color.a > 0)) continue;
        item.localToCanvas = w.toCanvas * rt->localToWorldMatrix();
        Vector3 local[4];
        rt->GetLocalCorners(local);
        for (int k = 0; k < 4; ++k) item.corners[k] = Vector2(item.localToCanvas * Vector4(local[k], 1.0f));
        Rect bounds = Bounds(item.corners);
        if (!bounds.Overlaps(w.canvasRect) && !(bounds.width == 0 && bounds.height == 0)) continue;
        if (clipped && !bounds.Overlaps(clip)) continue;
        item.clipped = clipped;
        item.clip = clip;
        item.depth = w.depth;
        w.out.push_back(item);
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* mask = dynamic_cast<RectMask2D*>(components[i].get());
        if (!mask || !mask->enabled() || !rt) continue;
        Vector2 corners[4];
        Vector3 local[4];
        rt->GetLocalCorners(local);
        Matrix4 m = w.toCanvas * rt->localToWorldMatrix();
        for (int k = 0; k < 4; ++k) corners[k] = Vector2(m * Vector4(local[k], 1.0f));
        Rect r = Bounds(corners);
        clip = clipped ? clip.Intersect(r) : r;
        clipped = true;
    }
    for (std::size_t i = 0; i < go.childCount(); ++i) Walk(w, *go.GetChild(i), alpha, clipped, clip, false);
}

}  // namespace

void BuildDrawList(Canvas& canvas, std::vector<UiDrawItem>& out) {
    out.clear();
    RectTransform& root = canvas.rectTransform();
    root.EnsureLayout();
    DrawWalk w{glm::inverse(root.localToWorldMatrix()), canvas.rootCanvas().rectTransform().rect(), out};
    if (&canvas.rootCanvas() != &canvas) {
        // A nested sorting canvas is clipped to its root's area, in its own space.
        RectTransform& top = canvas.rootCanvas().rectTransform();
        Vector3 local[4];
        top.GetLocalCorners(local);
        Matrix4 m = w.toCanvas * top.localToWorldMatrix();
        Vector2 corners[4];
        for (int k = 0; k < 4; ++k) corners[k] = Vector2(m * Vector4(local[k], 1.0f));
        w.canvasRect = Bounds(corners);
    }
    float alpha = 1;
    if (GameObject* parent = canvas.gameObject().parent()) alpha = CanvasGroup::AlphaAt(*parent);
    Walk(w, canvas.gameObject(), alpha, false, Rect(), true);
}

}  // namespace qx::platform
