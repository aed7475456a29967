/*
 * Runs the world frame by frame and keeps the lists of components whose hooks are due. An enabled
 * component waits in starts_ until RunStarts has called its Start, and only then enters the update
 * lists for the hooks it overrides. Leaving a list only empties the slot, so a walk in progress
 * keeps its indexes; Compact closes the gaps afterwards. Destroy requests gather in a queue that
 * Tick flushes near the frame's end, where notices go out before the memory is freed.
 */
#include "platform/scene/Engine.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace qx::platform {
namespace {
Engine* g_current = nullptr;
// Live engines, oldest first: the newest is current, whatever order they are destroyed in.
std::vector<Engine*>& Live() {
    // Built on first use, so it also exists for an engine constructed during static
    // initialisation.
    static std::vector<Engine*> live;
    return live;
}
}  // namespace

// Modules are held by pointer, so the one being called stays where it is when the vector grows.
template <class F>
void Engine::ForEachModule(F&& call) {
    // By index: a component may add a module (its first camera, its first body) during the walk.
    for (std::size_t i = 0; i < modules_.size(); ++i) call(*modules_[i]);
}

Engine::Engine() : scheduler_(*this) {
    Live().push_back(this);
    // Set before the scene manager is built, so Current() already finds this engine in that
    // constructor.
    g_current = this;
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Teardown code uses the current engine, for example when a component stops its sequences, so
    // this one must be current even if a newer one is alive.
    g_current = this;
    // Scenes go first, with their notices, while the modules they talk to still exist.
    scenes_.reset();
    FlushDestroy();
    modules_.clear();
    std::erase(Live(), this);
    g_current = Live().empty() ? nullptr : Live().back();
}

Engine& Engine::Current() {
    QX_ASSERT(g_current != nullptr, "no engine exists: create a qx::platform::Engine first");
    return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

Scene& Engine::activeScene() { return scenes_->GetActiveScene(); }

Scene& Engine::targetScene() {
    if (Scene* building = scenes_->buildTarget()) return *building;
    return scenes_->GetActiveScene();
}

void Engine::Advance(double seconds, double frame) {
    QX_ASSERT(frame > 0, "Advance needs a positive frame length");
    // Whole frames; a remainder shorter than a thousandth of a frame is rounding, not a frame.
    while (seconds > frame * 1e-3) {
        // With 0.05 seconds and frames of 0.02, the ticks are 0.02, 0.02 and 0.01.
        double step = seconds < frame ? seconds : frame;
        Tick(step);
        seconds -= step;
    }
}

void Engine::Tick(double seconds) {
    // Written as a negation so that NaN, which fails every comparison, becomes 0 as well as
    // negative values.
    if (!(seconds >= 0)) seconds = 0;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(seconds);
    t.deltaTime = static_cast<float>(seconds * t.timeScale);
    t.time += seconds * t.timeScale;
    t.unscaledTime += seconds;
    t.realtime += seconds;
    scheduler_.BeginFrame();

    ForEachModule([&](EngineModule& m) { m.OnFrameBegin(); });

    const double step = t.fixedDeltaTime;
    // Fixed time catches up with game time in whole steps. With a step of 0.02 and 0.05 gathered,
    // two steps run and 0.01 stays for later frames. The small tolerance keeps rounding from
    // delaying a step that is just due, and a step of 0 or less runs none.
    while (step > 0 && t.fixedTime + step <= t.time + 1e-9) {
        t.fixedTime += step;
        t.inFixedStep = true;
        RunList(2);
        ForEachModule([&](EngineModule& m) { m.OnFixedStep(static_cast<float>(step)); });
        scheduler_.RunFixedStep();
        t.inFixedStep = false;
    }

    RunStarts();
    ForEachModule([&](EngineModule& m) { m.OnPointerEvents(); });

    RunList(0);
    ForEachModule([&](EngineModule& m) { m.OnUpdate(); });
    scheduler_.RunDue();
    RunList(1);

    ForEachModule([&](EngineModule& m) { m.OnRender(); });

    scheduler_.RunEndOfFrame();
    FlushDestroy();
    scenes_->ProcessPending();
    // Flushes again, so objects queued while scenes were loaded or unloaded are gone before the
    // modules' frame end.
    FlushDestroy();
    ForEachModule([&](EngineModule& m) { m.OnFrameEnd(); });
}

template <void (Component::*Hook)()>
static void Walk(std::vector<Component*>& items) {
    // Components enabled during the walk are appended past n and first run next frame; the
    // vector may grow, so it is indexed afresh after every call.
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A slot is null when its component was disabled or destroyed, even earlier in this same
        // walk, so its hook is not called any more.
        if (Component* c = items[i]) (c->*Hook)();
    }
}

void Engine::RunList(int which) {
    UpdateList& list = lists_[which];
    switch (which) {
        case 0: Walk<&Component::Update>(list.items); break;
        case 1: Walk<&Component::LateUpdate>(list.items); break;
        default: Walk<&Component::FixedUpdate>(list.items); break;
    }
    // Closing gaps has to wait until the walk is over, because it moves components to lower
    // indexes and some would be skipped.
    if (list.holes > 0) Compact(which);
}

void Engine::Compact(int which) {
    UpdateList& list = lists_[which];
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        // Each survivor must learn its new slot, since RemoveFromLists clears by this index. From
        // A, null, B, the component B moves from 2 to 1.
        c->listIndex_[which] = static_cast<std::int32_t>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = 0;
}

void Engine::RunStarts() {
    // Components enabled by a Start join this same pass.
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        Component* c = starts_[i];
        if (!c) continue;
        // The slot and index are cleared before the call, so a Start that disables its own
        // component finds nothing left to remove here.
        starts_[i] = nullptr;
        c->startIndex_ = -1;
        c->started_ = true;
        c->Start();
        // Only a component still enabled after its Start joins the update lists. One that was
        // disabled joins when it is next enabled, as started_ is already true.
        if (c->enableDelivered_) OnComponentEnabled(*c);
    }
    starts_.clear();
    startHoles_ = 0;
}

// Can be called repeatedly: the index checks keep a component from entering a list twice. Because
// FixedUpdate runs before the starts in a tick, a new component gets its first FixedUpdate in a
// later frame than its Start.
void Engine::OnComponentEnabled(Component& c) {
    if (!c.started_) {
        if (c.startIndex_ < 0) {
            c.startIndex_ = static_cast<std::int32_t>(starts_.size());
            starts_.push_back(&c);
        }
        return;
    }
    // The order must match lists_ and listIndex_: 0 is Update, 1 LateUpdate, 2 FixedUpdate.
    static constexpr std::uint8_t kBits[3] = {Component::kHookUpdate, Component::kHookLateUpdate, Component::kHookFixedUpdate};
    for (int which = 0; which < 3; ++which) {
        if ((c.hooks_ & kBits[which]) && c.listIndex_[which] < 0) {
            c.listIndex_[which] = static_cast<std::int32_t>(lists_[which].items.size());
            lists_[which].items.push_back(&c);
        }
    }
}

void Engine::OnComponentDisabled(Component& c) { RemoveFromLists(c); }

// Takes constant time per list, as the stored index leads straight to the slot.
void Engine::RemoveFromLists(Component& c) {
    for (int which = 0; which < 3; ++which) {
        std::int32_t idx = c.listIndex_[which];
        if (idx < 0) continue;
        lists_[which].items[static_cast<std::size_t>(idx)] = nullptr;
        ++lists_[which].holes;
        c.listIndex_[which] = -1;
    }
    if (c.startIndex_ >= 0) {
        starts_[static_cast<std::size_t>(c.startIndex_)] = nullptr;
        ++startHoles_;
        c.startIndex_ = -1;
    }
}

GameObject* Engine::Instantiate(const Template& t, Transform* parent) {
    std::unique_ptr<GameObject> go = t.Build();
    if (!go) return nullptr;
    return GameObject::Attach(std::move(go), parent);
}

GameObject* Engine::Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
    std::unique_ptr<GameObject> go = t.Build();
    if (!go) return nullptr;
    // The pose is set before the object joins the world, so Awake already sees it.
    if (parent) {
        // The pose passed in is in world space, so it is converted to the parent's space. If
        // parent and requested rotation are equal, the local rotation is the identity.
        go->transform().SetLocalPositionAndRotation(parent->InverseTransformPoint(position),
                                                    glm::inverse(parent->rotation()) * rotation);
    } else {
        go->transform().SetLocalPositionAndRotation(position, rotation);
    }
    return GameObject::Attach(std::move(go), parent);
}

GameObject* Engine::Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation, Transform* parent) {
    const Template* t = Resources::Load(templateName);
    if (!t) {
        Log::Error("no template named '" + templateName + "'");
        return nullptr;
    }
    return Instantiate(*t, position, rotation, parent);
}

void Engine::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        scheduler_.DestroyLater(*object, delay);
        return;
    }
    QueueDestroy(*object);
}

// The flag makes a second request for the same object or component do nothing. The queue holds
// Refs, so an entry whose object was freed in the meantime reads as null in FlushDestroy.
void Engine::QueueDestroy(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("a Transform cannot be destroyed on its own; destroy its GameObject ('" + c->name() + "')");
            return;
        }
        if (c->destroyQueued_) return;
        c->destroyQueued_ = true;
    }
    destroyQueue_.emplace_back(&object);
}

void Engine::FlushDestroy() {
    // Destroying may queue more (OnDestroy destroying others): they go in this same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = destroyQueue_[i].get();
        if (!o) continue;
        DestroyImmediate(o);
    }
    destroyQueue_.clear();
}

void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) DestroyObjectNow(*go);
    else if (auto* c = dynamic_cast<Component*>(object)) DestroyComponentNow(*c);
}

// Sends the notices for a whole tree, children before their parent, and frees nothing itself. The
// loops go by index because a hook may add children or components.
void Engine::NotifyDestroyTree(GameObject& go) {
    for (std::size_t i = 0; i < go.children_.size(); ++i) NotifyDestroyTree(*go.children_[i]);
    // Cleared before the hooks run, so StartSequence called from OnDisable or OnDestroy is
    // refused.
    go.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.enableDelivered_) go.DisableComponent(c);
        if (c.hasSequences()) c.StopAllSequences();
        if (c.invokeCount_ > 0) scheduler_.CancelInvokes(c);
        if (c.awoken_) {
            c.awoken_ = false;  // OnDestroy once
            c.OnDestroy();
        }
        // Done after the hooks, so no list keeps a pointer to a component that is about to be
        // freed.
        RemoveFromLists(c);
    }
}

void Engine::DestroyObjectNow(GameObject& go) {
    Ref<GameObject> alive(&go);
    NotifyDestroyTree(go);
    // A hook may itself have destroyed this object, and then go must not be touched again.
    if (!alive) return;
    std::unique_ptr<GameObject> owned;
    if (GameObject* parent = go.parent_) {
        auto& list = parent->children_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == &go) {
                // Ownership moves out before the entry is erased, so the object's destructor runs
                // later, when the parent's list is already consistent.
                owned = std::move(*it);
                list.erase(it);
                break;
            }
        }
    } else if (go.scene_) {
        owned = go.scene_->TakeRoot(go);
    }
    if (!owned) {
        Log::Error("DestroyImmediate on a detached object '" + go.name() + "': its owner must free it");
        return;
    }
    owned.reset();
}

void Engine::DestroyComponentNow(Component& c) {
    GameObject& go = c.gameObject();
    // The Transform lives as long as its game object, so a request for it alone is ignored.
    if (&c == &go.transform()) return;
    Ref<Component> alive(&c);
    if (c.enableDelivered_) go.DisableComponent(c);
    if (c.hasSequences()) c.StopAllSequences();
    if (c.invokeCount_ > 0) scheduler_.CancelInvokes(c);
    if (c.awoken_) {
        // Cleared before the call, so a nested destroy from within OnDestroy does not send the
        // notice again.
        c.awoken_ = false;
        c.OnDestroy();
    }
    if (!alive) return;
    RemoveFromLists(c);
    auto& list = go.components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            // The list owns the component, so erasing the entry frees it; c is invalid from here
            // on.
            list.erase(it);
            break;
        }
    }
}

EngineModule& Engine::AddModule(std::unique_ptr<EngineModule> module) {
    modules_.push_back(std::move(module));
    return *modules_.back();
}

GameObject* Instantiate(const Template& t, Transform* parent) { return Engine::Current().Instantiate(t, parent); }
GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
    return Engine::Current().Instantiate(t, position, rotation, parent);
}
void Destroy(Object* object, float delay) { Engine::Current().Destroy(object, delay); }
void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }

}  // namespace qx::platform
