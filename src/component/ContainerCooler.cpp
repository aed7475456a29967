/*
 * Tracks how much nitrogen a container holds and lets that choose its temperature. Update lowers
 * the fill by boiling and tilt and runs the vapour to match; FixedUpdate pulls the temperature
 * towards the boiling point or the room. Contact with a tank's trigger fills it again, and the
 * fill is saved with the part.
 */
#include "component/ContainerCooler.h"

#include <nlohmann/json.hpp>

#include "component/AirConditioner.h"
#include "platform/codec/Json.h"
#include "platform/core/Format.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "save/SaveKeys.h"

namespace qx::component {

using namespace qx::platform;

void ContainerCooler::Update() {
    if (amount <= 0) {
        if (particle && particle->isEmitting()) particle->Stop();
        return;
    }
    amount -= loss * Time::deltaTime();
    const Vector3 gravity = Physics::gravity();
    // Without gravity there is no down, and a zero vector cannot be normalized, so nothing spills.
    if (glm::length(gravity) > 0) {
        // The cosine of the tilt caps the fill: at 60 degrees at most 0.5 stays, on its side or
        // upside down nothing. Standing it up again does not bring the rest back.
        const float upright = Mathf::Clamp01(glm::dot(transform().up(), -glm::normalize(gravity)));
        amount = std::min(amount, upright);
    }
    if (amount <= 0) {
        amount = 0;
        if (particle && particle->isEmitting()) particle->Stop();
    } else if (particle && !particle->isEmitting()) {
        particle->Play();
    }
}

void ContainerCooler::FixedUpdate() {
    const float dt = Time::deltaTime();
    if (amount > 0) {
        // From 20 °C, a 0.02 s step takes off 216 * 0.02 = 4.32 °C.
        temperature -= (temperature - kBoilingPoint) * dt;
    } else {
        temperature -= (temperature - AirConditioner::temperature) * dt * cooling;
    }
}

void ContainerCooler::Refill(Collider& other) {
    if (other.isTrigger() && other.CompareTag("LiquidNitrogenTank")) amount = 1;
}

void ContainerCooler::OnTriggerEnter(Collider& other) { Refill(other); }
void ContainerCooler::OnTriggerStay(Collider& other) { Refill(other); }

std::string ContainerCooler::GetInfo() { return Hardware::GetInfo() + "\n" + Format("{0:0}%", amount * 100); }

void ContainerCooler::ToData(nlohmann::ordered_json& data) {
    save_management::SetKey(data, "amount", Json::Float(amount));
    Hardware::ToData(data);
}

void ContainerCooler::FromData(const nlohmann::ordered_json& data) {
    const auto& value = save_management::RequireKey(data, "amount");
    if (!value.is_number()) throw DecodeError("\"amount\" is not a number");
    // A saved fill outside 0 to 1 is brought back into that range.
    amount = Mathf::Clamp01(value.get<float>());
    Hardware::FromData(data);
}

}  // namespace qx::component
