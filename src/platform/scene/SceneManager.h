#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {

class Engine;
class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

// Progress of a background scene load or unload. A load reaches 0.9 when its scene is built and
// waits there until allowSceneActivation; it is done once the scene is active.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    Scene* scene = nullptr;  // set once built

    struct Awaiter final : PollAwaiter {
        std::shared_ptr<AsyncOperation> op;
        explicit Awaiter(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
        bool Ready() override { return op->isDone; }
    };
    Awaiter operator co_await() { return Awaiter(shared_from_this()); }
};

// The scenes the game can load, by build index and name, each a builder that fills an empty scene.
class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;
    static void Register(int buildIndex, std::string name, Builder builder);
    static bool Has(int buildIndex);
    static int IndexOf(const std::string& name);  // -1 when unknown
    static std::string NameOf(int buildIndex);
    static int count();
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Replaces (Single) or joins (Additive) the loaded scenes at the end of this frame.
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    // Builds and activates at once (start-up and tests).
    Scene& LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // An empty activated scene (tests, tools).
    Scene& CreateScene(const std::string& name);

    Scene& GetActiveScene() const { return *active_; }
    bool SetActiveScene(Scene& scene);
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    std::size_t sceneCount() const;  // loaded scenes, not counting the persistent one
    Scene& GetSceneAt(std::size_t index) const;
    // The scene whose objects survive every load.
    Scene& persistentScene();
    void DontDestroyOnLoad(GameObject& object);
    // Every scene in load order, the persistent one (when it exists) last.
    const std::vector<std::unique_ptr<Scene>>& all() const { return scenes_; }
    bool busy() const { return !pending_.empty(); }

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    Event<Scene&, Scene&> activeSceneChanged;

    // Called by the engine at the end of each frame.
    void ProcessPending();
    Scene* buildTarget() const { return building_; }

private:
    struct Pending {
        enum class Kind { Load, Unload } kind;
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> op;
        Scene* scene = nullptr;
        bool built = false;
        std::uint64_t requestFrame = 0;
    };

    Scene& Build(int buildIndex);
    void Activate(Scene& scene, LoadSceneMode mode);
    void Unload(Scene& scene);
    std::shared_ptr<AsyncOperation> QueueLoad(int buildIndex, LoadSceneMode mode);

    Engine& engine_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<Pending> pending_;
};

}  // namespace qx::platform
