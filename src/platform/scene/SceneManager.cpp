/*
 * Registers scene builders by build index and runs the life of scenes from building through
 * activation to unloading. Asynchronous and plain loads go into pending_, which ProcessPending
 * works through; LoadSceneNow does both steps at once. Build adds the scene to scenes_ and fills
 * it without hooks, Activate makes it live, and Unload destroys its roots and picks another active
 * scene. The persistent scene, once created, stays last in scenes_, and the insertions here keep
 * it there.
 */
#include "platform/scene/SceneManager.h"

#include <map>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace qx::platform {
namespace {

struct Entry {
    std::string name;
    SceneRegistry::Builder builder;
};

std::map<int, Entry>& Registry() {
    static std::map<int, Entry> registry;
    return registry;
}

}  // namespace

void SceneRegistry::Register(int buildIndex, std::string name, Builder builder) {
    // Registering an index again replaces its entry.
    Registry()[buildIndex] = Entry{std::move(name), std::move(builder)};
}

bool SceneRegistry::Has(int buildIndex) { return Registry().count(buildIndex) > 0; }

// If several scenes share a name, the lowest build index wins, since the map is ordered by index.
int SceneRegistry::IndexOf(const std::string& name) {
    for (const auto& [index, entry] : Registry()) {
        if (entry.name == name) return index;
    }
    return -1;
}

std::string SceneRegistry::NameOf(int buildIndex) {
    auto it = Registry().find(buildIndex);
    return it == Registry().end() ? std::string() : it->second.name;
}

int SceneRegistry::count() { return static_cast<int>(Registry().size()); }

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    // A live scene exists from the start, so objects can be created before any load. It is not
    // persistent, so the first Single load unloads it.
    scenes_.push_back(std::make_unique<Scene>(engine_, "Untitled", -1));
    active_ = scenes_.back().get();
    active_->activated_ = true;
}

SceneManager::~SceneManager() {
    // Every scene unloads with its notices; the persistent one last.
    while (!scenes_.empty()) Unload(*scenes_.front());
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { QueueLoad(buildIndex, mode); }

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    int index = SceneRegistry::IndexOf(name);
    // -1 stands for an unknown name, so a scene registered under a negative index cannot be loaded
    // by name.
    if (index < 0) {
        Log::Error("no scene named '" + name + "'");
        return;
    }
    QueueLoad(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return QueueLoad(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    int index = SceneRegistry::IndexOf(name);
    if (index < 0) {
        Log::Error("no scene named '" + name + "'");
        return nullptr;
    }
    return QueueLoad(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::QueueLoad(int buildIndex, LoadSceneMode mode) {
    if (!SceneRegistry::Has(buildIndex)) {
        Log::Error("no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    Pending p;
    p.kind = Pending::Kind::Load;
    p.buildIndex = buildIndex;
    p.mode = mode;
    p.op = op;
    // ProcessPending compares this with the current frame, so that activation never falls in the
    // frame of the request.
    p.requestFrame = engine_.time().frameCount;
    pending_.push_back(std::move(p));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<AsyncOperation>();
    Pending p;
    p.kind = Pending::Kind::Unload;
    p.op = op;
    p.scene = &scene;
    p.requestFrame = engine_.time().frameCount;
    pending_.push_back(std::move(p));
    return op;
}

Scene& SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
    QX_ASSERT(SceneRegistry::Has(buildIndex), "LoadSceneNow of a scene that is not registered");
    Scene& scene = Build(buildIndex);
    Activate(scene, mode);
    return scene;
}

Scene& SceneManager::CreateScene(const std::string& name) {
    // Goes in front of the persistent scene if there is one, to keep that one last.
    scenes_.insert(scenes_.end() - (scenes_.size() > 0 && scenes_.back()->persistent_ ? 1 : 0),
                   std::make_unique<Scene>(engine_, name, -1));
    Scene* s = nullptr;
    for (auto& sc : scenes_) {
        // Another live scene may have the same name; the new one is told apart by not being
        // activated yet.
        if (sc->name() == name && !sc->activated_) s = sc.get();
    }
    s->activated_ = true;
    return *s;
}

Scene& SceneManager::Build(int buildIndex) {
    auto owned = std::make_unique<Scene>(engine_, SceneRegistry::NameOf(buildIndex), buildIndex);
    Scene& scene = *owned;
    std::size_t at = scenes_.size();
    // With one ordinary scene and the persistent one, at goes from 2 to 1 and the new scene lands
    // between them.
    if (at > 0 && scenes_.back()->persistent_) --at;
    scenes_.insert(scenes_.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
    // Saved and restored because a builder may itself load a scene, which would nest Build calls.
    Scene* previous = building_;
    building_ = &scene;
    try {
        Registry()[buildIndex].builder(scene);
    } catch (const std::exception& e) {
        Log::Error("building scene '" + scene.name() + "' failed: " + e.what());
    }
    building_ = previous;
    return scene;
}

void SceneManager::Activate(Scene& scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Collected first because Unload erases from scenes_, which would break a loop over it.
        std::vector<Scene*> others;
        for (auto& s : scenes_) {
            if (s.get() != &scene && !s->persistent_) others.push_back(s.get());
        }
        for (Scene* s : others) Unload(*s);
    }
    // Set before the roots are refreshed, so live() is already true inside their hooks and a root
    // added by a hook starts at once. The loop below then finds that root up to date and does
    // nothing.
    scene.activated_ = true;
    if (mode == LoadSceneMode::Single || !active_) {
        Scene* old = active_;
        active_ = &scene;
        if (old && old != &scene) activeSceneChanged.Raise(*old, scene);
    }
    // Index loop: Awake may add roots.
    for (std::size_t i = 0; i < scene.roots_.size(); ++i) scene.roots_[i]->RefreshActive(true);
    // Raised last, after Awake and OnEnable have run for the active objects of the scene.
    sceneLoaded.Raise(scene, mode);
}

// The loop relies on DestroyImmediate taking the root out of roots_.
void SceneManager::Unload(Scene& scene) {
    // Roots in reverse order, each with its notices, then the scene itself.
    while (!scene.roots_.empty()) engine_.DestroyImmediate(scene.roots_.back().get());
    scene.activated_ = false;
    // Requests in pending_ lose their pointer, so ProcessPending later completes them without
    // reaching for this scene.
    for (auto& p : pending_) {
        if (p.scene == &scene) p.scene = nullptr;
    }
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return;
    // Keeps the scene object alive until the sceneUnloaded handlers at the end have seen it.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    // The first scene that is not persistent takes over. If there is none, the line after this
    // block falls back to the front of the list, which can then be the persistent scene.
    if (active_ == &scene) {
        active_ = nullptr;
        for (auto& s : scenes_) {
            if (!s->persistent_) {
                active_ = s.get();
                break;
            }
        }
    }
    if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
    // Reached only when the list is empty. The destructor's loop can end only if this branch adds
    // nothing, since a new scene would refill the list.
    if (!active_) {
        // There is always an active scene to put new objects in.
        if (engine_.scenes_) {
            scenes_.insert(scenes_.begin(), std::make_unique<Scene>(engine_, "Untitled", -1));
            active_ = scenes_.front().get();
            active_->activated_ = true;
        }
    }
    sceneUnloaded.Raise(*owned);
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.activated_) return false;
    Scene* old = active_;
    active_ = &scene;
    if (old != &scene) activeSceneChanged.Raise(*old, scene);
    return true;
}

// Can also return a scene that is built but not yet activated, unlike GetSceneAt.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name && !s->persistent_) return s.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : scenes_) {
        if (s->buildIndex() == buildIndex && !s->persistent_) return s.get();
    }
    return nullptr;
}

std::size_t SceneManager::sceneCount() const {
    std::size_t n = 0;
    for (const auto& s : scenes_) n += s->activated_ && !s->persistent_;
    return n;
}

// Skips the same scenes as sceneCount, so valid indices run from 0 to sceneCount() - 1. With A
// live, B still building and C live, index 1 passes A, ignores B and returns C.
Scene& SceneManager::GetSceneAt(std::size_t index) const {
    for (const auto& s : scenes_) {
        if (!s->activated_ || s->persistent_) continue;
        if (index-- == 0) return *s;
    }
    QX_ASSERT(false, "GetSceneAt index out of range");
}

// Created on first use and activated at once, since it never goes through Activate.
Scene& SceneManager::persistentScene() {
    if (scenes_.empty() || !scenes_.back()->persistent_) {
        scenes_.push_back(std::make_unique<Scene>(engine_, "DontDestroyOnLoad", -1));
        scenes_.back()->persistent_ = true;
        scenes_.back()->activated_ = true;
    }
    return *scenes_.back();
}

// Moves the whole hierarchy, since only roots belong to a scene directly. Detached objects and
// those already in the persistent scene are left alone. No hooks run during the move.
void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    Scene* from = root->scene();
    Scene& to = persistentScene();
    if (!from || from == &to) return;
    std::unique_ptr<GameObject> owned = from->TakeRoot(*root);
    to.InsertRoot(std::move(owned), to.roots_.size());
}

void SceneManager::ProcessPending() {
    if (pending_.empty()) return;
    const std::uint64_t frame = engine_.time().frameCount;
    // Work on what is queued now; requests made by the hooks that run here wait for the next frame.
    std::vector<Pending> work;
    work.swap(pending_);
    std::vector<Pending> keep;
    for (Pending& p : work) {
        if (p.kind == Pending::Kind::Unload) {
            if (p.scene) Unload(*p.scene);
            // Reported as finished even if the scene was already gone.
            p.op->progress = 1;
            p.op->isDone = true;
            continue;
        }
        // A load needs at least two calls: one builds, a later one activates. Requested and built
        // in frame 10, it reports 0.9 and can go live from frame 11.
        if (!p.built) {
            p.scene = &Build(p.buildIndex);
            p.built = true;
            p.op->scene = p.scene;
            p.op->progress = 0.9f;
            keep.push_back(std::move(p));
            continue;
        }
        if (!p.scene) {
            // The scene went away before it was activated.
            p.op->isDone = true;
            continue;
        }
        // While allowSceneActivation is false the request is kept and stays at 0.9.
        if (p.op->allowSceneActivation && frame > p.requestFrame) {
            Activate(*p.scene, p.mode);
            p.op->progress = 1;
            p.op->isDone = true;
            continue;
        }
        keep.push_back(std::move(p));
    }
    // Requests made meanwhile go behind the older ones, which preserves the order of asking.
    for (Pending& p : pending_) keep.push_back(std::move(p));
    pending_.swap(keep);
}

}  // namespace qx::platform
