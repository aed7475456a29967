#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/Time.h"

namespace qx::platform {

class Component;
class GameObject;
class Scene;
class SceneManager;
class Template;
class Transform;

// A subsystem that takes part in the frame (physics, interface events, rendering, audio, input, net).
// Modules are called in the order they were added.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void OnFrameBegin() {}              // 1: read input
    virtual void OnFixedStep(float /*dt*/) {}   // 2: after FixedUpdate: the physics step and its notices
    virtual void OnPointerEvents() {}           // 4: interface pointer events
    virtual void OnUpdate() {}                  // 5: after components' Update, before due sequences
    virtual void OnRender() {}                  // 6: draw, visibility notices
    virtual void OnFrameEnd() {}                // 7: after destruction
};

// The world: loaded scenes, the clock, the frame, the scheduler and the modules. One engine is
// current at a time (the newest alive); the static helpers (Time, Instantiate, Destroy) use it.
//
// One Tick(seconds) runs, in this order:
//  1. modules read input;
//  2. fixed steps while enough game time has gathered: FixedUpdate, the modules' fixed step
//     (physics, its trigger, collision and joint notices), then sequences waiting for it;
//  3. Start for every component that is enabled and has not started;
//  4. interface pointer events;
//  5. Update; modules' update; delayed calls, timed sequences, next-frame waits and polls; LateUpdate;
//  6. render;
//  7. end-of-frame sequences; destruction (children first: OnDisable, OnDestroy); scene loads
//     and unloads; the modules' frame end.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    void Tick(double seconds);
    // Runs frames of `frame` seconds (the last one shorter) until `seconds` of unscaled time passed.
    void Advance(double seconds, double frame = 1.0 / 60.0);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return *scenes_; }
    Scene& activeScene();
    // Where parentless new objects go: the scene being built, else the active scene.
    Scene& targetScene();

    // Objects.
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
    // Game objects and components are destroyed at the end of the frame (or after `delay` seconds of
    // game time); the Transform cannot be destroyed on its own.
    void Destroy(Object* object, float delay = 0);
    // At once, with the same notices. For scene unloading and tests; never while walking the object.
    void DestroyImmediate(Object* object);

    // Modules.
    EngineModule& AddModule(std::unique_ptr<EngineModule> module);
    template <class T>
    T* GetModule() const {
        for (const auto& m : modules_) {
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        }
        return nullptr;
    }
    template <class T, class... Args>
    T& GetOrAddModule(Args&&... args) {
        if (T* t = GetModule<T>()) return *t;
        return static_cast<T&>(AddModule(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    // Component bookkeeping (GameObject and Component use these).
    void OnComponentEnabled(Component& c);
    void OnComponentDisabled(Component& c);
    void QueueDestroy(Object& object);

    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

private:
    friend class SceneManager;
    struct UpdateList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };

    template <class F>
    void ForEachModule(F&& call);
    void RunList(int which);
    void Compact(int which);
    void RunStarts();
    void FlushDestroy();
    void RemoveFromLists(Component& c);
    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void NotifyDestroyTree(GameObject& go);

    TimeState time_;
    Scheduler scheduler_;  // before the scenes: it outlives their components
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::unique_ptr<SceneManager> scenes_;
    UpdateList lists_[3];  // Update, LateUpdate, FixedUpdate
    std::vector<Component*> starts_;
    std::size_t startHoles_ = 0;
    std::vector<Ref<Object>> destroyQueue_;
    bool quitRequested_ = false;
};

// Shorthands on the current engine.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
void Destroy(Object* object, float delay = 0);
void DestroyImmediate(Object* object);

}  // namespace qx::platform
