/*
 * Counts the rigid bodies that enter the trigger and reacts by number, while Update keeps turning
 * the wheel by the last stored step. Each delivery also starts a sequence that fades the body's
 * material to red, if it has one.
 */
#include "vr/Furnace.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "vr/VirtualWorld.h"

namespace qx::vr {

using namespace qx::platform;

void Furnace::Update() {
    if (wheel) wheel->Rotate(direction);
}

void Furnace::OnTriggerEnter(Collider& other) {
    // Colliders without a rigid body are ignored.
    if (Rigidbody* body = other.attachedRigidbody()) Deliver(body->gameObject());
}

void Furnace::Deliver(GameObject& body) {
    if (fire && !fire->isPlaying()) fire->Play();
    // Holds the count before this delivery: 0 and 1 set the wheel's speed, with factors 50 and
    // 100, and from 2 on the world is told instead.
    const int before = fuel++;
    if (before >= 2) {
        if (VirtualWorld* world = VirtualWorld::Instance()) world->EnoughFuel();
    } else {
        direction = Vector3(0, Time::deltaTime() * (50.0f * static_cast<float>(before) + 50), 0);
    }
    if (Renderer* renderer = body.GetComponentInChildren<Renderer>()) {
        if (auto material = renderer->material()) StartSequence(Glow(std::move(material)));
    }
}

Sequence Furnace::Glow(std::shared_ptr<Material> material) {
    const Color from = material->GetColor("_LineColor");
    const Color red(1, 0, 0, 1);
    // A material that is already red skips the loop.
    for (float t = 0; material->GetColor("_LineColor") != red;) {
        t += Time::deltaTime();
        // t adds up seconds and is clamped at 1, so the fade from the saved starting colour takes
        // about one second.
        const float k = Mathf::Clamp01(t);
        material->SetColor("_LineColor", Color(Mathf::Lerp(from.r, red.r, k), Mathf::Lerp(from.g, red.g, k),
                                               Mathf::Lerp(from.b, red.b, k), Mathf::Lerp(from.a, red.a, k)));
        co_await NextFrame();
    }
}

}  // namespace qx::vr
