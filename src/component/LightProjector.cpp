/*
 * Keeps a quad lying where a ray along the projector's forward meets a collider, scaled to the
 * beam's width at that distance. Start makes the quad, LateUpdate decides when to look again, and
 * Aim casts the ray and places or hides the quad. The quad is a separate object, so this component
 * also has to hide it when disabled and destroy it at the end.
 */
#include "component/LightProjector.h"

#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace qx::component {

using namespace qx::platform;

namespace {
constexpr float kLift = 0.005f;  // m off the surface, so the picture is not hidden in it
}

void LightProjector::Start() {
    // A root object of its own: the projector's scale and pose must not bend the picture.
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad, gameObject().name() + " Picture");
    if (auto* r = quad->GetComponent<Renderer>()) {
        r->shadowCastingMode = ShadowCastingMode::Off;
        r->receiveShadows = false;
        if (material) r->SetSharedMaterial(material);
    }
    quad->SetActive(false);
    surface_ = quad;
    Aim();
}

void LightProjector::SetMaterial(std::shared_ptr<Material> m) {
    material = std::move(m);
    if (GameObject* quad = surface_.get()) {
        if (auto* r = quad->GetComponent<Renderer>()) r->SetSharedMaterial(material);
    }
}

GameObject* LightProjector::Surface() const {
    GameObject* quad = surface_.get();
    return quad && quad->activeSelf() ? quad : nullptr;
}

void LightProjector::LateUpdate() {
    sinceCheck_ += Time::deltaTime();
    // A changed pose is answered in the same frame, while a still projector casts only once every
    // recheckInterval seconds.
    if (transform().worldVersion() == aimedVersion_ && sinceCheck_ < recheckInterval) return;
    Aim();
}

void LightProjector::Aim() {
    aimedVersion_ = transform().worldVersion();
    sinceCheck_ = 0;
    GameObject* quad = surface_.get();
    if (!quad) return;
    const Vector3 forward = transform().forward();
    const Vector3 origin = transform().position() + forward * nearClipPlane;
    RaycastHit hit;
    const LayerMask mask(Physics::DefaultRaycastLayers & ~ignoreLayers.value);
    if (!isActiveAndEnabled() ||
        !Physics::Raycast(origin, forward, hit, farClipPlane - nearClipPlane, mask, QueryTriggerInteraction::Ignore)) {
        quad->SetActive(false);
        return;
    }
    // The ray began nearClipPlane ahead of the projector, so that length is added back before
    // sizing. With 30 degrees and 2 m the height is 2 * 2 * tan(15 degrees) = 1.07 m, and at 16:9
    // the width is 1.91 m.
    const float distance = hit.distance + nearClipPlane;
    const float height = 2 * distance * std::tan(glm::radians(fieldOfView) * 0.5f);
    // Facing back along the surface's normal, upright as the projector is.
    Vector3 up = transform().up() - hit.normal * glm::dot(transform().up(), hit.normal);
    // With the projector's up along the normal nothing is left after the projection, and
    // normalizing it would divide by zero. Forward then lies in the surface and serves instead.
    if (glm::dot(up, up) < 1e-6f) up = transform().forward();
    quad->transform().SetPositionAndRotation(hit.point + hit.normal * kLift, LookRotation(-hit.normal, glm::normalize(up)));
    quad->transform().SetLocalScale(Vector3(height * aspectRatio, height, 1));
    quad->SetActive(true);
}

void LightProjector::OnDisable() {
    if (GameObject* quad = surface_.get()) quad->SetActive(false);
}

void LightProjector::OnDestroy() {
    if (GameObject* quad = surface_.get()) Destroy(quad);
}

}  // namespace qx::component
