/*
 * Finds the graphics of one canvas that lie under a pointer. The pointer's pixels become a point
 * on the canvas's plane, in the way its render mode needs, and that point is taken into the root's
 * local space. A recursive walk then tests each graphic it reaches in the graphic's own space and
 * appends the hits. They stay in walk order; depth, sorting order and mode rank are filled in for
 * the caller to order them by.
 */
#include "platform/ui/GraphicRaycaster.h"

#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/UiWalk.h"

namespace qx::platform {
namespace {

// What stays the same during one walk, plus the running depth and the list of hits.
struct HitWalk {
    Canvas& canvas;
    Vector3 world;
    Vector2 canvasPoint;  // the point in the canvas root's local space
    Matrix4 toCanvas;
    float distance;
    Vector3 rayDirection;
    std::vector<RaycastResult>& results;
    int depth = 0;
    int modeRank = 0;
};

// Higher ranks lie in front: overlay, then camera canvases, then those in the world.
int ModeRank(const Canvas& c) {
    switch (c.renderMode()) {
        case RenderMode::ScreenSpaceOverlay: return 2;
        case RenderMode::ScreenSpaceCamera: return 1;
        case RenderMode::WorldSpace: return 0;
    }
    return 0;
}

// A mask's rectangle in the canvas root's space (its bounding box, should it be rotated).
Rect MaskRect(const RectTransform& mask, const Matrix4& toCanvas) {
    const Rect& r = mask.laidOutRect();
    const Matrix4 m = toCanvas * mask.localToWorldMatrix();
    // Starts inside out, so that the first corner sets both bounds.
    Vector2 lo(1e30f), hi(-1e30f);
    for (Vector2 c : {r.min(), Vector2(r.xMin(), r.yMax()), r.max(), Vector2(r.xMax(), r.yMin())}) {
        Vector2 p(m * Vector4(c, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

// A point of the canvas plane in a graphic's own space. Graphics lie in their canvas's plane, so
// the plane-to-plane part of the graphic-to-canvas matrix is all that needs inverting.
bool CanvasToLocal(const Matrix4& localToCanvas, Vector2 canvasPoint, Vector2& local) {
    // glm indexes by column first, so a and b build x, c and d build y. With a scale of 2 and an
    // offset of (10, 20), the point (30, 60) gives p = (20, 40) and local = (10, 20).
    const float a = localToCanvas[0][0], b = localToCanvas[1][0];
    const float c = localToCanvas[0][1], d = localToCanvas[1][1];
    const float det = a * d - b * c;
    // A graphic scaled to nothing on an axis has no inverse and cannot be hit.
    if (std::fabs(det) < 1e-12f) return false;
    const Vector2 p = canvasPoint - Vector2(localToCanvas[3][0], localToCanvas[3][1]);
    local = Vector2((d * p.x - b * p.y) / det, (a * p.y - c * p.x) / det);
    return true;
}

// `blocks` is passed by value: a group changes it for its own object and those below, not for
// siblings.
void Walk(HitWalk& w, GameObject& go, bool blocks, bool root) {
    if (!go.activeSelf()) return;
    RectTransform* rt = RectTransform::Of(go);
    if (!rt) return;
    const UiParts& parts = rt->parts();
    // A nested canvas with its own sorting is left out here with all that is below it. The root is
    // exempt, because the walk starts there.
    if (!root && detail::SortsOnItsOwn(go, parts)) return;
    detail::ForEachPart<CanvasGroup>(go, parts.canvasGroups, [&](CanvasGroup& group) {
        // This must run before the graphics are tested. With `blocks` false from above, a group
        // that ignores its parents and blocks raycasts turns hits on again; one that does not
        // ignore them cannot.
        blocks = group.ignoreParentGroups() ? group.blocksRaycasts() : blocks && group.blocksRaycasts();
    });
    detail::ForEachGraphic(go, parts, [&](Graphic& g) {
        // Counted before the tests, so that depth is the place in the walk, hit or not: children
        // come after their parent and later siblings after earlier ones.
        ++w.depth;
        if (!blocks || !g.raycastTarget()) return;
        // A graphic faces the camera when its forward axis points along the ray; one seen edge-on
        // is skipped too. A zero direction turns the test off.
        if (w.rayDirection != Vector3(0, 0, 0) && glm::dot(w.rayDirection, rt->forward()) <= 0) return;
        Vector2 local;
        if (!CanvasToLocal(w.toCanvas * rt->localToWorldMatrix(), w.canvasPoint, local)) return;
        if (!rt->laidOutRect().Contains(local) || !g.IsRaycastLocationValid(local)) return;
        RaycastResult r;
        r.gameObject = &go;
        r.canvas = &w.canvas;
        r.worldPosition = w.world;
        r.distance = w.distance;
        r.sortingOrder = w.canvas.sortingOrder();
        r.depth = w.depth;
        r.modeRank = w.modeRank;
        w.results.push_back(std::move(r));
    });
    // A mask keeps everything below it from being touched outside its rectangle.
    if (parts.masks > 0 && !MaskRect(*rt, w.toCanvas).Contains(w.canvasPoint)) return;
    for (std::size_t i = 0; i < go.childCount(); ++i) Walk(w, *go.GetChild(i), blocks, false);
}

}  // namespace

// A disabled raycaster is passed over, so the canvas falls back to the ordinary way.
BaseRaycaster* GraphicRaycaster::Of(const Canvas& canvas) {
    for (const auto& c : canvas.gameObject().components()) {
        if (auto* r = dynamic_cast<BaseRaycaster*>(c.get()); r && c->enabled()) return r;
    }
    return nullptr;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    if (Canvas* canvas = GetComponent<Canvas>()) RaycastCanvas(*canvas, data, results, ignoreReversedGraphics);
}

bool GraphicRaycaster::PointerToWorld(const PointerEventData& data, Vector3& world) const {
    Canvas* canvas = GetComponent<Canvas>();
    return canvas && CanvasPointToWorld(*canvas, data, world);
}

bool GraphicRaycaster::CanvasPointToWorld(const Canvas& canvas, const PointerEventData& data, Vector3& world, float* distance,
                                          Vector3* rayDirection) {
    if (distance) *distance = 0;
    if (rayDirection) *rayDirection = Vector3(0, 0, 0);
    switch (canvas.renderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            world = Vector3(data.position, 0);
            // Overlay canvases use pixels as world units, with z at 0.
            return true;
        case RenderMode::ScreenSpaceCamera: {
            Camera* cam = canvas.worldCamera();
            if (!cam) {
                world = Vector3(data.position, 0);
                return true;
            }
            if (cam->targetTexture) return false;
            // The canvas covers the camera's part of the screen.
            Vector2 origin(cam->rect.x * static_cast<float>(Screen::width()), cam->rect.y * static_cast<float>(Screen::height()));
            // With a screen 1920 wide and rect.x 0.5, the origin is 960, so pixel 1000 becomes 40.
            world = Vector3(data.position - origin, 0);
            return true;
        }
        case RenderMode::WorldSpace: {
            Camera* cam = canvas.eventCamera();
            if (!cam) return false;
            Ray ray = cam->ScreenPointToRay(Vector3(data.position, 0));
            const Transform& t = canvas.transform();
            Vector3 normal = t.forward();
            float denom = glm::dot(ray.direction, normal);
            // A ray almost parallel to the plane would divide by nearly nothing.
            if (std::fabs(denom) < 1e-6f) return false;
            float along = glm::dot(t.position() - ray.origin, normal) / denom;
            // The plane is behind the ray's origin or past the far clip distance.
            if (along < 0 || along > cam->farClipPlane) return false;
            world = ray.GetPoint(along);
            if (distance) *distance = along;
            if (rayDirection) *rayDirection = ray.direction;
            return true;
        }
    }
    return false;
}

void GraphicRaycaster::RaycastCanvas(Canvas& canvas, const PointerEventData& data, std::vector<RaycastResult>& results,
                                     bool ignoreReversed) {
    Vector3 world, direction;
    float distance = 0;
    if (!CanvasPointToWorld(canvas, data, world, &distance, &direction)) return;
    RaycastWorldPoint(canvas, world, distance, ignoreReversed ? direction : Vector3(0, 0, 0), results);
}

void GraphicRaycaster::RaycastWorldPoint(Canvas& canvas, Vector3 world, float distance, Vector3 rayDirection,
                                         std::vector<RaycastResult>& results) {
    RectTransform& root = canvas.rectTransform();
    // Rectangles must be up to date before the walk reads them.
    root.EnsureLayout();
    Matrix4 toCanvas = glm::inverse(root.localToWorldMatrix());
    HitWalk w{canvas, world, Vector2(toCanvas * Vector4(world, 1.0f)), toCanvas, distance, rayDirection, results};
    w.modeRank = ModeRank(canvas);
    // The walk sees only groups from the canvas down, so the starting value comes from
    // BlocksRaycastsAt.
    Walk(w, canvas.gameObject(), CanvasGroup::BlocksRaycastsAt(canvas.gameObject()), true);
}

}  // namespace qx::platform
