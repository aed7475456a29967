#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qx::platform {

class Engine;
class GameObject;

// A loaded (or loading) scene: an ordered list of root objects. Objects of a scene that is still
// being built run no hooks until the scene is activated.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex) : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Activated: its objects are live.
    bool isLoaded() const { return activated_; }
    Engine& engine() const { return engine_; }

    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t rootCount() const { return roots_.size(); }
    GameObject* AddRoot(std::unique_ptr<GameObject> object);

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;

    std::unique_ptr<GameObject> TakeRoot(GameObject& object);
    void InsertRoot(std::unique_ptr<GameObject> object, std::size_t index);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    bool activated_ = false;
    bool persistent_ = false;  // holds the objects kept across scene loads
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace qx::platform
