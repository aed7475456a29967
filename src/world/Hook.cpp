/*
 * Hangs an item on a wall by making its rigidbody kinematic. While free, Update looks for a wall
 * at intervals and fixes the hook when the answer changes from no to yes; contact with a "Hammer"
 * collider releases it. Because lastWall_ keeps the previous answer, a hook that fixed itself and
 * was knocked off stays free until a check has found no wall.
 */
#include "world/Hook.h"

#include <nlohmann/json.hpp>

#include "frame/Localization.h"
#include "frame/Main.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/Json.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace qx::world {

using namespace qx::platform;

void Hook::Awake() {
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!source) source = GetComponent<AudioSource>();
}

void Hook::SetHooked(bool hooked) {
    hooked_ = hooked;
    if (rb) rb->SetIsKinematic(hooked);
}

void Hook::Fix() {
    SetHooked(true);
    if (fixSound && source) source->PlayOneShot(fixSound);
}

void Hook::Release() {
    SetHooked(false);
    if (releaseSound && source) source->PlayOneShot(releaseSound);
}

bool Hook::IsWall() const {
    // The offset turns with the object, and the ray leaves through its back, against the forward
    // direction.
    Vector3 origin = transform().position() + transform().rotation() * hookOffset;
    RaycastHit hit;
    if (!Physics::Raycast(origin, -transform().forward(), hit, detectDistance, Physics::DefaultRaycastLayers)) return false;
    return hit.collider && hit.collider->CompareTag("Wall");
}

void Hook::ShowTip() {
    if (!hooked_) return;
    if (auto* main = frame::Main::Instance()) main->FadeText(frame::Localization::GetText("Remove with hammer"));
}

void Hook::Update() {
    if (hooked_) return;
    time_ += Time::deltaTime();
    if (time_ < detectInterval) return;
    // The surplus time is dropped, so two checks are at least detectInterval apart.
    time_ = 0;
    bool wall = IsWall();
    if (wall == lastWall_) return;
    if (wall) Fix();
    lastWall_ = wall;
}

void Hook::OnCollisionEnter(const Collision& collision) {
    if (hooked_ && collision.collider && collision.collider->CompareTag("Hammer")) Release();
}

void Hook::ToData(nlohmann::ordered_json& data) {
    data["hooked"] = hooked_;
    Item::ToData(data);
}

void Hook::FromData(const nlohmann::ordered_json& data) {
    // Uses SetHooked rather than Fix so that loading plays no sound; data without the key leaves
    // the hook free.
    SetHooked(Json::GetBool(data, "hooked", false));
    Item::FromData(data);
}

}  // namespace qx::world
