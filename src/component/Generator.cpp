/*
 * Adds one count to a part's power input for a collider that enters the field and takes it back on
 * exit or when the generator is disabled. The list of fed parts records which counts are still
 * owed.
 */
#include "component/Generator.h"

#include <algorithm>

#include "component/Hardware.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace qx::component {

using namespace qx::platform;

void Generator::OnEnable() {
    // Off for a frame and on again, so that parts already inside enter.
    if (gameObject().activeInHierarchy()) StartSequence(Rescan());
}

Sequence Generator::Rescan() {
    Collider* field = GetComponent<Collider>();
    if (!field) co_return;
    // The collider can be destroyed during the one-frame wait, so the raw pointer is not used
    // after it.
    Ref<Collider> alive(field);
    field->SetEnabled(false);
    co_await NextFrame();
    if (alive) alive->SetEnabled(true);
}

void Generator::OnDisable() {
    std::vector<Ref<Hardware>> fed;
    // Emptied before the parts are switched, so a listener that changes the list cannot disturb
    // the loop.
    fed.swap(hardwares);
    for (const Ref<Hardware>& part : fed) {
        if (part) part->Switch(false, true);
    }
}

void Generator::OnTriggerEnter(Collider& other) {
    if (!enabled()) return;
    auto* part = other.gameObject().GetComponent<Hardware>();
    if (!part) return;
    hardwares.emplace_back(part);
    part->Switch(true, true);
}

void Generator::OnTriggerExit(Collider& other) {
    if (!enabled()) return;
    auto* part = other.gameObject().GetComponent<Hardware>();
    if (!part) return;
    auto it = std::find(hardwares.begin(), hardwares.end(), part);
    if (it == hardwares.end()) return;  // entered before the field was last switched on
    // Removes one entry for one count: a part with two volumes inside stays fed until both have
    // left.
    hardwares.erase(it);
    part->Switch(false, true);
}

}  // namespace qx::component
