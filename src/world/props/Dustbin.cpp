/*
 * Tracks the bodies inside the bin through the trigger callbacks and destroys them when Update()
 * finds the lid shut after it was open. rubbish_ counts the colliders inside per body, and alive_
 * holds a reference to the same body so that Empty() can pass over one destroyed meanwhile; the
 * two maps have to change together. The player is kept out of both and is handled by achievements
 * and ReturnPlayer().
 */
#include "world/props/Dustbin.h"

#include <vector>

#include "component/Display.h"
#include "component/Motherboard.h"
#include "frame/Main.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Sequence.h"
#include "platform/services/GameServices.h"
#include "world/Seat.h"

namespace qx::world {

using namespace platform;

namespace {

bool Hardcore() {
    const frame::Main* main = frame::Main::Instance();
    return main && main->hardcore;
}

}  // namespace

bool Dustbin::IsCover(const Collider& collider) const {
    return cover && collider.transform().IsChildOf(*cover);
}

void Dustbin::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) {
        GameServices::Unlock(kThrownAwayAchievement);
        if (!Hardcore()) StartSequence(ReturnPlayer(Ref<Transform>(&other.gameObject().transform())));
        return;
    }
    // The lid may move through the trigger itself; counted as rubbish, a lid with a body would be
    // destroyed with the rest.
    if (IsCover(other)) return;
    Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    if (++rubbish_[body] == 1) alive_[body] = body;
}

void Dustbin::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) {
        if (Hardcore()) GameServices::Unlock(kEscapedAchievement);
        return;
    }
    Rigidbody* body = other.attachedRigidbody();
    auto it = body ? rubbish_.find(body) : rubbish_.end();
    // Bodies that were not counted, or whose counts Empty() has cleared, end here.
    if (it == rubbish_.end()) return;
    // A body with three colliders that has two of them outside is still inside, with a count of 1.
    if (--it->second > 0) return;
    rubbish_.erase(it);
    alive_.erase(body);
}

Sequence Dustbin::ReturnPlayer(Ref<Transform> player) {
    co_await Wait(5);
    // The player's object may have been destroyed during the wait.
    if (!player) co_return;
    player->SetPosition(kReturnPoint);
    // Gives physics the new position at once, so it does not go on working with the one inside the
    // bin.
    Physics::SyncTransforms();
}

void Dustbin::Update() {
    if (!cover) return;
    if (cover->localRotation().x < -0.01f) {
        // Remembers the opening, so a lid that stays shut does not empty the bin each frame.
        detecting = true;
        return;
    }
    if (detecting) Empty();
}

void Dustbin::Empty() {
    // Objects are gathered first and destroyed after the loop, so nothing a destruction sets off
    // can change alive_ while it is being walked.
    std::vector<GameObject*> gone;
    for (auto& [raw, body] : alive_) {
        if (!body) continue;
        GameObject& go = body->gameObject();
        // A board and its monitor are linked, so the link is undone from the monitor's side before
        // either of them goes.
        if (go.CompareTag("Motherboard")) {
            if (auto* board = go.GetComponent<component::Motherboard>(); board && board->monitor) board->monitor->DisconnectBoard();
        } else if (go.CompareTag("Monitor")) {
            if (auto* display = go.GetComponent<component::Display>()) display->DisconnectBoard();
        }
        // Seat::Sit() makes the player a child of the seat, so destroying an occupied one would
        // take the player with it.
        if (auto* seat = go.GetComponent<Seat>(); seat && seat->IsSitting()) continue;
        gone.push_back(&go);
    }
    for (GameObject* go : gone) Destroy(go);
    rubbish_.clear();
    alive_.clear();
    detecting = false;
}

int Dustbin::RubbishCount(const Rigidbody& body) const {
    auto it = rubbish_.find(const_cast<Rigidbody*>(&body));
    return it == rubbish_.end() ? 0 : it->second;
}

}  // namespace qx::world
