#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;

// Behaviour attached to a game object. The engine calls the hooks below at the moments the frame
// documents (Engine.h): Awake once when the object first becomes active in a loaded scene, OnEnable
// and OnDisable as it turns on and off, Start once before its first Update, OnDestroy at the end of
// the frame in which it was destroyed. The hooks are public so the engine can tell, when the
// component is added, which of Update, LateUpdate and FixedUpdate a class overrides; only those are
// called. Never call Component's own Update/LateUpdate/FixedUpdate from an override.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;
    bool hasSequences() const { return firstSequence_ != UINT32_MAX; }

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy of a loaded scene.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnJointBreak(float /*breakForce*/) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // The object, or one of its ancestors, was moved under another parent.
    virtual void OnTransformParentChanged() {}

    // Runs the sequence at once until its first wait. It belongs to this component: it ends when
    // the component is destroyed or its object is deactivated. Returns an empty handle (and logs)
    // when the component is not active.
    SequenceHandle StartSequence(Sequence sequence);
    void StopAllSequences();

    // Delayed and repeating calls in game time; they run while this component exists.
    void Invoke(std::function<void()> call, float delaySeconds);
    void InvokeRepeating(std::function<void()> call, float firstDelaySeconds, float intervalSeconds);
    void CancelInvoke();
    bool IsInvoking() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Which per-frame hooks a class overrides (set once when it is added).
    enum Hooks : std::uint8_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4 };

private:
    friend class GameObject;
    friend class Engine;
    friend class Scheduler;

    // Kept small and in this order: the engine walks thousands of components a frame, and a
    // subclass's first fields should share the cache line of the virtual table pointer.
    GameObject* gameObject_ = nullptr;
    std::int32_t listIndex_[3] = {-1, -1, -1};  // index in the engine's update, late and fixed lists
    std::int32_t startIndex_ = -1;
    std::uint32_t invokeGeneration_ = 0;
    std::uint32_t firstSequence_ = UINT32_MAX;  // the scheduler's list of this component's sequences
    std::uint16_t invokeCount_ = 0;
    std::uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable was called and OnDisable not yet
    bool started_ = false;
    bool destroyQueued_ = false;
};

}  // namespace qx::platform
