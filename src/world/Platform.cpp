/*
 * Drives a lift between two points by setting its body's velocity on each fixed step. A button's
 * Hit calls Move, which either starts the MoveTo sequence or cuts it short; both ways of ending a
 * trip go through Stop, which flips goA so that the next trip runs the other way. The trigger
 * volume supplies the rider, whom MoveTo shifts by the lift's own displacement.
 */
#include "world/Platform.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/codec/Json.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "save/SaveKeys.h"
#include "world/Player.h"

namespace qx::world {

using namespace qx::platform;

namespace {
constexpr float kArrived = 0.1f;  // metres from the end that count as there
const Color kLit(1.0f, 0.45f, 0.1f);
}  // namespace

void Platform::Awake() {
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!source) source = GetComponent<AudioSource>();
    if (rb) rb->SetIsKinematic(true);
}

// The button material is shared and can outlive the lift, so a lift destroyed in mid-trip must not
// leave it lit.
void Platform::OnDestroy() { LightButton(false); }

void Platform::LightButton(bool lit) {
    if (!buttonMaterial) return;
    buttonMaterial->SetColor("_EmissionColor", lit ? kLit : Color::black());
    if (lit) buttonMaterial->EnableKeyword("_EMISSION");
    else buttonMaterial->DisableKeyword("_EMISSION");
}

void Platform::Move() {
    if (moving_) {
        // The sequence is halted before the clean-up, since it will no longer reach its own call
        // to Stop. As goA flips here too, a lift stopped on its way to pointB heads back to pointA
        // at the next press.
        movement_.Stop();
        Stop();
        return;
    }
    movement_ = StartSequence(MoveTo(goA ? pointA : pointB));
}

Sequence Platform::MoveTo(Vector3 target) {
    if (source) {
        if (elevatorMovingSound) {
            source->SetClip(elevatorMovingSound);
            source->SetLoop(true);
            source->Play();
        }
        if (elevatorStartSound) source->PlayOneShot(elevatorStartSound);
    }
    moving_ = true;
    // The body is dynamic only during a trip, when velocity moves it; Stop makes it kinematic
    // again.
    if (rb) rb->SetIsKinematic(false);
    speed_ = 0;
    LightButton(true);
    Vector3 previous = transform().position();
    for (;;) {
        const Vector3 now = transform().position();
        if (Transform* rider = player_.get(); rider && now != previous) {
            // The rider gets the distance the lift really covered since the last step, not the
            // distance its speed would predict.
            rider->SetPosition(rider->position() + (now - previous));
            Physics::SyncTransforms();
        }
        previous = now;
        const Vector3 towards = target - now;
        const float remaining = glm::length(towards);
        // Leaving here also keeps the division by remaining below away from zero.
        if (remaining <= kArrived) {
            Stop();
            co_return;
        }
        // This is the highest speed from which the lift can still brake to rest over the remaining
        // distance, v = sqrt(2ad). At 10 m/s² with 5 m left it is 10 m/s, with 0.2 m left 2 m/s.
        const float braking = std::sqrt(2 * acceleration * remaining);
        if (speed_ < braking) speed_ += acceleration * Time::fixedDeltaTime();
        if (speed_ > braking) speed_ = braking;
        if (rb) rb->SetVelocity(towards / remaining * speed_);
        co_await NextFixedStep();
    }
}

void Platform::Stop() {
    goA = !goA;
    if (source) {
        // The looping clip is stopped before the one-shot starts, so that this call does not cut
        // off the stop sound.
        source->Stop();
        if (elevatorStopSound) source->PlayOneShot(elevatorStopSound);
    }
    moving_ = false;
    if (rb) {
        rb->SetVelocity(Vec3::zero);
        rb->SetIsKinematic(true);
    }
    LightButton(false);
}

void Platform::PlayerTriggerEnter(Collider& other) { player_ = &other.gameObject().transform(); }

void Platform::PlayerTriggerExit(Collider& other) {
    // Only the current rider's exit clears the reference; another player collider leaving changes
    // nothing.
    if (player_.get() == &other.gameObject().transform()) player_ = nullptr;
}

void Platform::ToData(nlohmann::ordered_json& scene) {
    nlohmann::ordered_json elv = nlohmann::ordered_json::object();
    elv["pos"] = Json::FromVector3(transform().position());
    elv["goA"] = goA;
    save_management::AddKey(scene, kKey, std::move(elv));
}

void Platform::FromData(const nlohmann::ordered_json& scene) {
    if (!Json::Has(scene, kKey)) return;
    const auto& elv = scene.at(kKey);
    if (!elv.is_object()) throw DecodeError("'elv' is not an object");
    if (Json::Has(elv, "pos")) {
        const Vector3 pos = Json::ToVector3(elv.at("pos"));
        if (rb) rb->SetPosition(pos);
        transform().SetPosition(pos);
    }
    // A missing "goA" keeps the direction the lift already has.
    goA = Json::GetBool(elv, "goA", goA);
}

void LiftButton::Hit() {
    if (platform) platform->Move();
}

namespace {
bool IsPlayer(const Collider& other) { return other.gameObject().GetComponent<Player>() != nullptr || other.CompareTag("Player"); }
}  // namespace

void LiftTrigger::OnTriggerEnter(Collider& other) {
    if (platform && IsPlayer(other)) platform->PlayerTriggerEnter(other);
}

void LiftTrigger::OnTriggerExit(Collider& other) {
    if (platform && IsPlayer(other)) platform->PlayerTriggerExit(other);
}

}  // namespace qx::world
