/*
 * Owns the root objects of one scene in order. AddRoot takes in a detached object and starts its
 * hooks if the scene is already activated; TakeRoot and InsertRoot move a root without touching
 * its active state.
 */
#include "platform/scene/Scene.h"

#include "platform/core/Assert.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform {

Scene::~Scene() {
    // Unloading normally destroys the roots with their notices first; whatever is left goes quietly.
    roots_.clear();
}

// The list is a copy, so callers can iterate while roots are added or removed, but a pointer in it
// dangles once its object is destroyed.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object) {
    QX_ASSERT(object->parent_ == nullptr && object->scene_ == nullptr, "AddRoot takes a detached object");
    GameObject* raw = object.get();
    raw->scene_ = this;
    roots_.push_back(std::move(object));
    raw->transform().Invalidate();
    // In a scene still being built the hooks wait for SceneManager::Activate, which refreshes each
    // root.
    if (activated_) raw->RefreshActive(true);
    return raw;
}

// Returns null if the object is not a root here. Clearing scene_ leaves the object detached, as
// AddRoot requires.
std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& object) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            roots_.erase(it);
            owned->scene_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void Scene::InsertRoot(std::unique_ptr<GameObject> object, std::size_t index) {
    GameObject* raw = object.get();
    raw->scene_ = this;
    // An index past the end appends: with 3 roots, index 7 becomes 3.
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
}

}  // namespace qx::platform
