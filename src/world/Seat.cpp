/*
 * Moves the player into and out of a chair by reparenting its transform and parking its character
 * controller's capsule. Sit() stores the references that StandUp() works with later, and Update()
 * polls the movement axes and starts StandUp(), which spans one fixed step. The flag on the player
 * refuses a second seat, and picking up through Raycast stays off from Sit() until StandUp() has
 * finished.
 */
#include "world/Seat.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "save/SaveKeys.h"
#include "world/InputManager.h"
#include "world/Player.h"
#include "world/Raycast.h"

namespace qx::world {

using namespace qx::platform;

namespace {
// The capsule goes this far up while seated, so it no longer meets the chair.
constexpr float kParkedHeight = 1000;

Raycast* RoomRaycast() { return FindObjectOfType<Raycast>(true); }
}  // namespace

void Seat::Sit() {
    Player* player = Player::Instance();
    // The player's own flag is cleared only at the end of StandUp(), so sitting down again is
    // refused during the step away from the chair too.
    if (isSitting_ || !player || player->sit) return;
    isSitting_ = true;
    if (Raycast* raycast = RoomRaycast()) {
        raycast->dragRigidbody = false;
        // The flag only forbids new carries; one already in progress has to be ended here.
        raycast->End();
    }
    Transform& body = player->transform();
    body.SetParent(&transform(), false);
    body.SetLocalPositionAndRotation(seatPos, IdentityRotation());
    player->ResetView();
    player->sit = true;
    t_ = &body;
    controller_ = player->GetComponent<CharacterController>();
    if (controller_) controller_->SetCenter(Vector3(0, kParkedHeight, 0));
    if (replacementCollider) replacementCollider->SetActive(true);
}

void Seat::Update() {
    if (!isSitting_) return;
    const float h = InputManager::GetAxis("Horizontal"), v = InputManager::GetAxis("Vertical");
    if (h == 0 && v == 0) return;
    // Cleared before the sequence starts, so the next frame's Update() cannot start a second
    // StandUp().
    isSitting_ = false;
    StartSequence(StandUp(Vector3(h, 0, v)));
}

Sequence Seat::StandUp(Vector3 input) {
    Player* player = Player::Instance();
    if (t_) t_->SetParent(nullptr, true);
    if (replacementCollider) replacementCollider->SetActive(false);
    float height = 0;
    if (controller_) {
        height = controller_->height();
        controller_->SetHeight(0);
        controller_->SetCenter(Vec3::zero);
    }
    disabled_.clear();
    // The player has already been detached, so its colliders are not among these. Only those that
    // were enabled are noted, and one that was off before stays off afterwards. With them off and
    // the capsule's height at 0, the chair does not block the step away.
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) {
        if (!c->enabled()) continue;
        c->SetEnabled(false);
        disabled_.emplace_back(c);
    }

    Transform* view = player && player->cam ? player->cam.get() : t_.get();
    Vector3 direction = view ? view->TransformDirection(input) : input;
    // The input is taken relative to the view, then flattened and brought to length 1. An axis
    // value of 0.2 therefore still gives a full step of standDistance, and looking down does not
    // shorten it. The length test avoids dividing by zero.
    direction.y = 0;
    direction = glm::length(direction) > 1e-5f ? glm::normalize(direction) : Vec3::zero;
    if (controller_) controller_->Move(direction * standDistance);

    // The chair's colliders and the capsule's height come back only after a physics step has
    // passed.
    co_await NextFixedStep();

    if (controller_) controller_->SetHeight(height);
    for (const Ref<Collider>& c : disabled_) {
        if (c) c->SetEnabled(true);
    }
    disabled_.clear();
    // Turns the body about the vertical to where the player is looking; a view straight up or down
    // has no heading and leaves the rotation alone.
    if (t_ && view) {
        Vector3 forward = view->forward();
        forward.y = 0;
        if (glm::length(forward) > 1e-5f) t_->SetRotation(LookRotation(glm::normalize(forward)));
    }
    if (Player* p = Player::Instance()) p->sit = false;
    if (Raycast* raycast = RoomRaycast()) raycast->dragRigidbody = true;
}

void Seat::ToData(nlohmann::ordered_json& data) { save_management::AddKey(data, "sit", isSitting_); }

void Seat::FromData(const nlohmann::ordered_json& data) {
    // Loading goes through Sit() and its checks, so the player has to exist by then for the seat
    // to be taken.
    if (Json::GetBool(data, "sit")) Sit();
}

}  // namespace qx::world
