/*
 * Builds a sorting canvas's flat list of visible graphics by walking its object tree depth first,
 * parents before children and siblings in child order. BuildDrawList lays the canvas out, sets up
 * the canvas-space matrix and visible area, and passes them to Walk. Walk carries group alpha and
 * the mask rectangle down by value, while the output and depth counter are shared through
 * DrawWalk.
 */
#include "platform/ui/DrawList.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/UiWalk.h"

namespace qx::platform {
namespace {

struct DrawWalk {
    Matrix4 toCanvas;
    Rect canvasRect;
    std::vector<UiDrawItem>& out;
    int depth = 0;
};

// All four corners are needed because a rotated rectangle has its extremes anywhere: (0,0),
// (-1,1), (0,2), (1,1) gives (-1,0) to (1,2).
Rect Bounds(const Vector2 (&c)[4]) {
    Vector2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    Vector2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return Rect::MinMax(lo, hi);
}

void Walk(DrawWalk& w, GameObject& go, float alpha, bool clipped, Rect clip, bool root) {
    if (!go.activeSelf()) return;
    RectTransform* rt = RectTransform::Of(go);
    if (!rt) return;
    const UiParts& parts = rt->parts();
    if (!root && detail::SortsOnItsOwn(go, parts)) return;
    // Groups fade the object's own graphics too; masks clip only what is below the object.
    detail::ForEachPart<CanvasGroup>(go, parts.canvasGroups, [&](CanvasGroup& group) {
        // Under an alpha of 0.5 a group of 0.5 gives 0.25, or 0.5 if it ignores its parents.
        alpha = group.ignoreParentGroups() ? group.alpha() : alpha * group.alpha();
    });
    if (parts.graphics > 0) {
        const Matrix4 localToCanvas = w.toCanvas * rt->localToWorldMatrix();
        const Rect& r = rt->laidOutRect();
        const Vector2 local[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        Vector2 corners[4];
        for (int k = 0; k < 4; ++k) corners[k] = Vector2(localToCanvas * Vector4(local[k], 0.0f, 1.0f));
        const Rect bounds = Bounds(corners);
        // A graphic whose bounds have no size at all skips the canvas test, but a mask can still
        // reject it.
        const bool shows = (bounds.Overlaps(w.canvasRect) || (bounds.width == 0 && bounds.height == 0)) &&
                           (!clipped || bounds.Overlaps(clip));
        detail::ForEachGraphic(go, parts, [&](Graphic& g) {
            // Counted before any rejection, so a graphic's depth does not shift when others are
            // hidden.
            ++w.depth;
            if (!shows) return;
            UiDrawItem item;
            item.graphic = &g;
            item.color = g.color() * g.tint();
            item.color.a *= alpha;
            if (!(item.color.a > 0)) return;
            item.localToCanvas = localToCanvas;
            for (int k = 0; k < 4; ++k) item.corners[k] = corners[k];
            item.clipped = clipped;
            item.clip = clip;
            item.depth = w.depth;
            w.out.push_back(item);
        });
    }
    if (parts.masks > 0) {
        const Rect& mr = rt->laidOutRect();
        const Vector2 local[4] = {mr.min(), {mr.xMin(), mr.yMax()}, mr.max(), {mr.xMax(), mr.yMin()}};
        const Matrix4 m = w.toCanvas * rt->localToWorldMatrix();
        Vector2 corners[4];
        for (int k = 0; k < 4; ++k) corners[k] = Vector2(m * Vector4(local[k], 0.0f, 1.0f));
        const Rect r = Bounds(corners);
        // Nested masks narrow each other; siblings of this object keep their own copy of the clip.
        clip = clipped ? clip.Intersect(r) : r;
        clipped = true;
    }
    for (std::size_t i = 0; i < go.childCount(); ++i) Walk(w, *go.GetChild(i), alpha, clipped, clip, false);
}

}  // namespace

void BuildDrawList(Canvas& canvas, std::vector<UiDrawItem>& out) {
    out.clear();
    RectTransform& root = canvas.rectTransform();
    // Must come before the matrices and laid-out rectangles are read.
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
    // Starts at the parent, because Walk applies the canvas object's own groups and would
    // otherwise count them twice.
    if (GameObject* parent = canvas.gameObject().parent()) alpha = CanvasGroup::AlphaAt(*parent);
    // The root flag stops Walk from skipping this canvas for sorting on its own.
    Walk(w, canvas.gameObject(), alpha, false, Rect(), true);
}

}  // namespace qx::platform
