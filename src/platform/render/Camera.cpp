/*
 * Converts points between world, viewport and screen space and ties the camera to the render world
 * while it is enabled. World points pass through the view and projection matrices to viewport
 * coordinates, then through rect and the target's size to pixels. The way back undoes rect first,
 * then rebuilds a camera-space point from the distance held in z. The conversions read the
 * transform, target and lens fields anew at each call, so a changed field counts at once. The
 * static lookups go through the current engine's render world and cope with either being absent.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>

#include "platform/render/RenderBackend.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform {

Camera::~Camera() {
    // world_ starts out null, so the test covers a camera destroyed without ever having been
    // registered.
    if (world_) world_->Unregister(*this);
}

void Camera::OnEnable() { RenderWorld::Of(engine()).Register(*this); }

void Camera::OnDisable() {
    if (world_) world_->Unregister(*this);
}

Camera* Camera::main() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    RenderWorld* world = engine->GetModule<RenderWorld>();
    if (!world) return nullptr;
    for (Camera* c : world->cameras()) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    // The function returns a reference, so the empty case needs a list that outlives the call.
    static const std::vector<Camera*> none;
    Engine* engine = Engine::CurrentOrNull();
    RenderWorld* world = engine ? engine->GetModule<RenderWorld>() : nullptr;
    return world ? world->cameras() : none;
}

Camera* Camera::current() {
    Engine* engine = Engine::CurrentOrNull();
    RenderWorld* world = engine ? engine->GetModule<RenderWorld>() : nullptr;
    return world ? world->currentCamera() : nullptr;
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

// At least 1, so that aspect() can't divide by zero. Half of a 1281-pixel target is 640.5, which
// rounds to 641.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(rect.z * static_cast<float>(targetWidth())))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(rect.w * static_cast<float>(targetHeight())))); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Only rotation and position go in, so a scaled object does not stretch the view.
    Matrix4 cameraToWorld = glm::mat4_cast(t.rotation());
    cameraToWorld[3] = Vector4(t.position(), 1.0f);
    return glm::inverse(cameraToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Far must stay beyond near, because the projection divides by their difference: near 0.3 with
    // far 0.1 gives a far plane of 0.3003.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 c = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
    const Vector4 clip = projectionMatrix() * Vector4(c, 1.0f);
    // In perspective w is the distance in front, which is zero in the camera's own plane. Points
    // behind keep their negative w and come out mirrored; their negative z tells them apart.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, c.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const float tw = static_cast<float>(targetWidth()), th = static_cast<float>(targetHeight());
    // With rect (0.5, 0, 0.5, 1) on an 800 × 600 target, the viewport's centre lands at pixel
    // (600, 300).
    return {(rect.x + v.x * rect.z) * tw, (rect.y + v.y * rect.w) * th, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const float tw = static_cast<float>(targetWidth()), th = static_cast<float>(targetHeight());
    const float rw = std::max(rect.z, 1e-6f), rh = std::max(rect.w, 1e-6f);
    return {(s.x / tw - rect.x) / rw, (s.y / th - rect.y) / rh, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToCameraSpace(Vector3 v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    if (orthographic) return {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The view's half height grows with distance: at 90 degrees and z = 10, viewport y = 1 gives
    // 10 units up.
    return {nx * v.z * tanHalf * aspect(), ny * v.z * tanHalf, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToCameraSpace(viewport);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Transform& t = transform();
    const Vector3 nearPoint = ViewportToCameraSpace({viewport.x, viewport.y, nearClipPlane});
    // Perspective rays spread from the camera's origin, so the near point is also their direction;
    // orthographic rays run parallel to forward.
    const Vector3 direction = orthographic ? Vector3(0, 0, 1) : nearPoint;
    return Ray(t.position() + t.rotation() * nearPoint, t.rotation() * direction);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Render() { RenderBackend::Current().RenderCamera(RenderWorld::Of(engine()), *this); }

}  // namespace qx::platform
