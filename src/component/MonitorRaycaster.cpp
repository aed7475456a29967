/*
 * Answers interface hit tests for a canvas seen on screens in the room. A texture coordinate,
 * either handed over through ChangeCoordinate or found by a ray from the main camera, becomes a
 * point in the canvas rectangle, and the graphics there are tested in world space. Raycast and
 * PointerToWorld share that path through CoordinateFor and CanvasPoint, and both leave the work to
 * the base class when the canvas is drawn on the game's screen.
 */
#include "component/MonitorRaycaster.h"

#include <algorithm>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace qx::component {

using namespace qx::platform;

namespace {
constexpr float kReach = 100;  // m: how far a finger reaches a screen
}

void MonitorRaycaster::Start() {
    if (auto* canvas = GetComponent<Canvas>()) {
        const Rect r = canvas->rectTransform().rect();
        size = Vector2(r.width, r.height);
    }
    group = GetComponent<CanvasGroup>();
    if (!group) group = &gameObject().AddComponent<CanvasGroup>();
}

void MonitorRaycaster::ChangeCoordinate(Vector2 coordinate) {
    current = coordinate;
    inRange = true;
}

void MonitorRaycaster::AddTarget(GameObject& target) {
    if (!IsTarget(target)) targets_.emplace_back(&target);
}

void MonitorRaycaster::RemoveTarget(const GameObject& target) {
    // Entries whose object is gone are cleared out along the way.
    std::erase_if(targets_, [&](const Ref<GameObject>& t) { return !t || t.get() == &target; });
}

bool MonitorRaycaster::IsTarget(const GameObject& target) const {
    return std::any_of(targets_.begin(), targets_.end(), [&](const Ref<GameObject>& t) { return t.get() == &target; });
}

bool MonitorRaycaster::TextureCoordinate(const RaycastHit& hit, Vector2& uv) {
    Collider* collider = hit.collider;
    if (!collider) return false;
    if (auto* mesh = dynamic_cast<MeshCollider*>(collider)) {
        if (mesh->uv().empty() || hit.triangleIndex < 0) return false;
        uv = hit.textureCoord;
        return true;
    }
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
        const Vector3 local = collider->transform().InverseTransformPoint(hit.point) - box->center();
        const Vector3 s = box->size();
        if (s.x <= 0 || s.y <= 0) return false;
        // The point is measured from the box's centre: 0.5 to the right on a box 2 wide gives u =
        // 0.5 / 2 + 0.5 = 0.75. Clamping keeps rounding at the edges within 0 to 1.
        uv = Vector2(Mathf::Clamp01(local.x / s.x + 0.5f), Mathf::Clamp01(local.y / s.y + 0.5f));
        return true;
    }
    return false;
}

GameObject* MonitorRaycaster::CastFromMainCamera(Vector2 screenPoint, Vector2& uv) {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    RaycastHit hit;
    // Only the first collider met counts, so an object standing before a screen blocks touches on
    // it.
    if (!Physics::Raycast(camera->ScreenPointToRay(Vector3(screenPoint, 0)), hit, kReach)) return nullptr;
    if (!hit.collider) return nullptr;
    GameObject& screen = hit.collider->gameObject();
    if (!screen.CompareTag("Monitor") || !TextureCoordinate(hit, uv)) return nullptr;
    return &screen;
}

bool MonitorRaycaster::DrawnOnScreen() const {
    const Canvas* canvas = GetComponent<Canvas>();
    // Zoomed onto the game's screen, or put back into the room as a canvas of its own.
    return canvas && canvas->onScreen();
}

bool MonitorRaycaster::CoordinateFor(const PointerEventData& data, Vector2& uv) const {
    if (inRange) {
        uv = current;
        return true;
    }
    GameObject* screen = CastFromMainCamera(data.position, uv);
    // The ray may have met a screen that shows another canvas; uv is filled then too, but must not
    // be used here.
    return screen && IsTarget(*screen);
}

bool MonitorRaycaster::CanvasPoint(Vector2 uv, Vector3& world) const {
    const Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return false;
    const RectTransform& rt = canvas->rectTransform();
    const Rect r = rt.rect();
    // A rectangle of 800 by 600 centred on its pivot has its min at (-400, -300), so uv (0.75,
    // 0.5) becomes (200, 0) before the transform.
    world = rt.TransformPoint(Vector3(r.min() + uv * r.size(), 0));
    return true;
}

void MonitorRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    if (DrawnOnScreen()) {
        GraphicRaycaster::Raycast(data, results);
        return;
    }
    Vector2 uv;
    const bool hit = CoordinateFor(data, uv);
    // A handed-over coordinate serves one cast. Left set, it would go on hitting the canvas after
    // the pointer had left the screen.
    inRange = false;
    Vector3 world;
    if (!hit || !CanvasPoint(uv, world)) return;
    const Rect r = canvas->rectTransform().rect();
    size = Vector2(r.width, r.height);
    RaycastWorldPoint(*canvas, world, 0, Vector3(0), results);
}

bool MonitorRaycaster::PointerToWorld(const PointerEventData& data, Vector3& world) const {
    if (DrawnOnScreen()) return GraphicRaycaster::PointerToWorld(data, world);
    Vector2 uv;
    return CoordinateFor(data, uv) && CanvasPoint(uv, world);
}

}  // namespace qx::component
