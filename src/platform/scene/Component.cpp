/*
 * Links a component to its game object and, through it, to the engine. Enabling goes through the
 * game object, while sequences and delayed calls are handed to the engine's scheduler with this
 * component as their owner.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform {

Component::~Component() {
    if (hasSequences()) StopAllSequences();
}

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; no notice is sent.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enabled) gameObject_->EnableComponent(*this);
    else gameObject_->DisableComponent(*this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Error("StartSequence on '" + (gameObject_ ? gameObject_->name() : std::string("?")) +
                   "', which is not active: the sequence does not run");
        return {};
    }
    // From here on the scheduler is given the handle, and the local sequence no longer holds it.
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    return SequenceHandle(engine().scheduler().Start(h, this));
}

void Component::StopAllSequences() {
    // The destructor comes here too, possibly when no engine is left, so a missing engine is
    // accepted.
    if (Engine* e = Engine::CurrentOrNull()) e->scheduler().StopAll(*this);
}

void Component::Invoke(std::function<void()> call, float delaySeconds) {
    engine().scheduler().AddInvoke(*this, std::move(call), delaySeconds, 0);
}

void Component::InvokeRepeating(std::function<void()> call, float firstDelaySeconds, float intervalSeconds) {
    if (intervalSeconds <= 0) {
        Log::Warning("InvokeRepeating with an interval of " + std::to_string(intervalSeconds) + " s on '" + name() +
                     "': calling it once per frame instead");
        // Invoke passes an interval of 0 for a single call, so a tiny positive one is used to keep
        // this call repeating.
        intervalSeconds = 1e-6f;
    }
    engine().scheduler().AddInvoke(*this, std::move(call), firstDelaySeconds, intervalSeconds);
}

void Component::CancelInvoke() { engine().scheduler().CancelInvokes(*this); }

bool Component::IsInvoking() const { return invokeCount_ > 0; }

}  // namespace qx::platform
