/*
 * Runs a processor's heat balance. Update probes for a cooler every half second and leaves the
 * result in cooler and cooling; FixedUpdate reads both to decide whether heat goes to that cooler
 * or to the room. Reaching burnTemp leads through OverHeat to Damage, which turns the surface to
 * its burned colour.
 */
#include "component/CPU.h"

#include "component/AirConditioner.h"
#include "component/ICooler.h"
#include "platform/core/Format.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/services/GameServices.h"

namespace qx::component {

using namespace qx::platform;

namespace {

constexpr float kSmokeSeconds = 6;

ICooler* CoolerOf(const RaycastHit& hit) {
    if (!hit.collider) return nullptr;
    // The collider's own object is asked first, then its rigidbody's, so a cooler whose colliders
    // sit on child objects is still found.
    if (auto* c = hit.collider->gameObject().GetComponent<ICooler>()) return c;
    if (Rigidbody* body = hit.rigidbody()) return body->gameObject().GetComponent<ICooler>();
    return nullptr;
}

}  // namespace

bool CPU::HasCooling(ICooler*& found) {
    found = nullptr;
    // The probe starts on the processor's own surface, where a ray counts as hitting it: look past
    // the processor to the first thing above it.
    for (const RaycastHit& hit :
         Physics::RaycastAll(transform().position(), transform().up(), kProbeLength, layer, QueryTriggerInteraction::Ignore)) {
        // The first hit outside the processor decides, cooler or not: an object lying between the
        // two blocks the cooling.
        if (!hit.collider || hit.collider->transform().IsChildOf(transform())) continue;
        found = CoolerOf(hit);
        break;
    }
    cooler = found;
    return found != nullptr;
}

void CPU::Update() {
    delay += Time::deltaTime();
    if (delay < kProbeInterval) return;
    delay = 0;
    ICooler* found = nullptr;
    cooling = HasCooling(found);
}

void CPU::FixedUpdate() {
    const float dt = Time::deltaTime();
    if (Power() && !Damaged()) {
        if (temperature < burnTemp) {
            // At the defaults this adds 10 * 3 = 30 °C a second. At 149 °C in a 20 °C room the air
            // takes back only 12.9, so an uncooled processor ends up burning.
            temperature += dt * heat * frequency;
        } else {
            OverHeat();
        }
    }
    const float room = AirConditioner::temperature;
    ICooler* c = cooling ? cooler.get() : nullptr;
    if (!c) {
        if (temperature != room) temperature += dt * (temperature - room) / -10.0f;
        return;
    }
    const float coolerTemperature = c->Temperature();
    if (temperature == coolerTemperature) return;
    // What the processor loses the cooler gains. At 70 against 20 °C with a 0.02 s step, d = 0.02
    // * 50 * 5 = 5, leaving 65 and 25.
    const float d = dt * (temperature - coolerTemperature) * 5.0f;
    temperature -= d;
    c->SetTemperature(coolerTemperature + d);
}

void CPU::OverHeat() {
    Damage();
    GameServices::Unlock("achievement_burnt_processor");
    if (particle) {
        if (GameObject* smoke = engine().Instantiate(*particle, &transform())) Destroy(smoke, kSmokeSeconds);
    }
}

void CPU::Damage() {
    Hardware::Damage();
    if (!surface) surface = GetComponentInChildren<Renderer>();
    if (!surface) return;
    if (gameObject().activeInHierarchy()) {
        StartSequence(Burn());
    } else {
        // An inactive object takes the final colour at once instead of the one-second fade.
        surface->material()->SetColor(burnedColor);
    }
}

Sequence CPU::Burn() {
    const Color from = surface->material()->color();
    float elapsed = 0;
    while (true) {
        elapsed += Time::deltaTime();
        // The renderer may have gone during the wait, so it is checked again each frame.
        if (!surface) co_return;
        if (elapsed >= 1) {
            surface->material()->SetColor(burnedColor);
            co_return;
        }
        surface->material()->SetColor(Color::Lerp(from, burnedColor, elapsed));
        co_await NextFrame();
    }
}

std::string CPU::GetInfo() { return FloatToString(defaultFrequency) + "GHZ\n" + Hardware::GetInfo(); }

}  // namespace qx::component
