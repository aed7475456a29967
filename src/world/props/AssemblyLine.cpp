/*
 * Runs an endless production cycle as one sequence begun in Start(): the belt is switched on,
 * driven at the curve's speed and switched off, and then a product is made. The trigger handler
 * works apart from that cycle and removes the cases that arrive.
 */
#include "world/props/AssemblyLine.h"

#include <algorithm>

#include "component/Case.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Sequence.h"
#include "platform/scene/Time.h"
#include "world/props/ConveyorBelt.h"

namespace qx::world {

using namespace platform;

void AssemblyLine::Start() { StartSequence(Run()); }

float AssemblyLine::Speed(float t) const {
    if (speedCurve.empty()) return 1;
    if (t <= speedCurve.front().x) return speedCurve.front().y;
    // The keys have to be in ascending t, because the first one at or past t ends the search. With
    // keys (0, 0) and (0.5, 2), t = 0.25 lies halfway and gives a speed of 1.
    for (std::size_t i = 1; i < speedCurve.size(); ++i) {
        const Vector2 a = speedCurve[i - 1], b = speedCurve[i];
        if (t <= b.x) return b.x > a.x ? glm::mix(a.y, b.y, (t - a.x) / (b.x - a.x)) : b.y;
    }
    return speedCurve.back().y;
}

void AssemblyLine::SetBelts(bool on) {
    if (conveyor2) conveyor2->SetEnabled(on);
}

Sequence AssemblyLine::Run() {
    for (;;) {
        SetBelts(true);
        // During this second the belt is already enabled and uses the moveDir it last had; the
        // curve takes over afterwards.
        co_await Wait(1);
        // A moveDuration of zero skips the loop, so the division below never meets it.
        for (float elapsed = 0; elapsed < moveDuration; elapsed += Time::deltaTime()) {
            const float speed = Speed(std::clamp(elapsed / moveDuration, 0.0f, 1.0f));
            // scroll_ is kept between runs, so the picture continues from where it stopped.
            scroll_ += 0.3f * speed * Time::deltaTime();
            if (conveyor) conveyor->SetTextureOffset("_MainTex", Vector2(scroll_, 0));
            if (conveyor2) conveyor2->moveDir = moveDir * speed;
            co_await NextFrame();
        }
        SetBelts(false);
        if (product) Instantiate(*product, productParent.get());
    }
}

void AssemblyLine::OnTriggerEnter(Collider& other) {
    Rigidbody* body = other.attachedRigidbody();
    GameObject& go = body ? body->gameObject() : other.gameObject();
    if (!go.CompareTag("Case")) return;
    if (auto* box = go.GetComponent<component::Case>()) box->UpdatePower(true);
    Destroy(&go, 1);
}

}  // namespace qx::world
