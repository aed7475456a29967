/*
 * Builds and maintains the tree of game objects and decides when component hooks run. Objects
 * start detached; AddChild or Scene::AddRoot links them, and RefreshActive then compares the
 * object's own flag with its parent's state and calls Activate or Deactivate on a change. Those
 * two walk components first, then children, and go through EnableComponent and DisableComponent,
 * whose enableDelivered_ flag keeps OnEnable and OnDisable paired. The Find functions search by
 * path below one object, or by name or tag across loaded scenes.
 */
#include "platform/scene/GameObject.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace qx::platform {

GameObject::GameObject(std::string name) : name_(std::move(name)), engine_(&Engine::Current()) {}

// No OnDisable is sent from here. Popping from the back gives the reverse order, which
// std::vector's clear() does not promise.
GameObject::~GameObject() {
    // Children go first, then components in reverse order, the transform last.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

// Has to run before any component is added, because the transform must take slot 0. components_
// owns it; transform_ is a plain pointer into that slot.
void GameObject::InstallTransform(std::unique_ptr<Transform> t) {
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// Only a root carries scene_, so the walk goes up first. A detached hierarchy yields null.
Scene* GameObject::scene() const {
    const GameObject* go = this;
    while (go->parent_) go = go->parent_;
    return go->scene_;
}

bool GameObject::live() const {
    Scene* s = scene();
    return s && s->activated_;
}

bool GameObject::ParentActive() const {
    if (parent_) return parent_->activeInHierarchy_;
    return live();
}

GameObject* GameObject::Attach(std::unique_ptr<GameObject> object, Transform* parent) {
    if (parent) return parent->gameObject().AddChild(std::move(object));
    return object->engine().targetScene().AddRoot(std::move(object));
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    QX_ASSERT(child->parent_ == nullptr && child->scene_ == nullptr, "AddChild takes a detached object");
    // The raw pointer is taken before the move empties child; it stays valid because children_
    // holds pointers, not objects.
    GameObject* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    raw->transform_->dirty_ = false;
    raw->transform_->hasChanged = false;
    raw->transform_->Invalidate();
    // Comes after linking, so hooks that run here can already reach the parent and the scene.
    // Under an inactive or detached parent nothing runs.
    raw->RefreshActive(activeInHierarchy_);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(ParentActive());
}

void GameObject::RefreshActive(bool parentActive) {
    // With the object's own flag true under an inactive parent, now is false and equals the stored
    // value, so SetActive(true) there only records the wish. An unchanged result also means that
    // nothing below has to change.
    bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) {
        return;
    }
    if (now) Activate();
    else Deactivate();
}

void GameObject::Activate() {
    // Set before any hook, so that components or children added by a hook are switched on at once.
    // The loops then meet them again, and awoken_, enableDelivered_ and the child's own flag
    // prevent a second delivery.
    activeInHierarchy_ = true;
    // Index loops: a hook may add components or children, which then join in order.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!activeInHierarchy_) return;  // a hook turned the object off again
        if (!c.awoken_) {
            // Marked before the call: if Awake turns the object off and on again, the nested
            // Activate must not wake this component twice.
            c.awoken_ = true;
            c.Awake();
        }
        if (c.enabled_ && activeInHierarchy_) EnableComponent(c);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (!activeInHierarchy_) return;
        GameObject& child = *children_[i];
        if (child.activeSelf_ && !child.activeInHierarchy_) child.Activate();
    }
}

void GameObject::Deactivate() {
    activeInHierarchy_ = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.enableDelivered_) DisableComponent(c);
        // Follows OnDisable, so sequences started in that hook stop as well. Components that were
        // never enabled are covered too. awoken_ stays set, so a later Activate sends OnEnable
        // without Awake.
        if (c.hasSequences()) c.StopAllSequences();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject& child = *children_[i];
        if (child.activeInHierarchy_) child.Deactivate();
    }
}

void GameObject::EnableComponent(Component& c) {
    if (c.enableDelivered_) return;
    // The flag and the engine's notice precede the hook, so a component that disables itself
    // inside OnEnable is properly taken off again by DisableComponent.
    c.enableDelivered_ = true;
    engine_->OnComponentEnabled(c);
    c.OnEnable();
}

void GameObject::DisableComponent(Component& c) {
    if (!c.enableDelivered_) return;
    c.enableDelivered_ = false;
    engine_->OnComponentDisabled(c);
    c.OnDisable();
}

void GameObject::AddComponentInternal(std::unique_ptr<Component> c, std::uint8_t hooks) {
    c->gameObject_ = this;
    c->hooks_ = hooks;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // On an inactive object the component just waits in the list; Activate wakes it later.
    if (activeInHierarchy_) {
        ref.awoken_ = true;
        ref.Awake();
        if (ref.enabled_ && activeInHierarchy_) EnableComponent(ref);
    }
}

// For "a/b" the first pass takes "a" and leaves "b", the second finds no slash and empties the
// path. An empty path returns this object, and "a/" equals "a". Among siblings of the same name
// only the first is followed, without backtracking. Inactive objects are found too.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

namespace {
template <class Pred>
GameObject* FindInTree(GameObject& go, const Pred& pred) {
    // An inactive object has no active descendants, so the whole branch can be skipped.
    if (!go.activeInHierarchy()) return nullptr;
    if (pred(go)) return &go;
    for (const auto& child : go.children()) {
        if (GameObject* found = FindInTree(*child, pred)) return found;
    }
    return nullptr;
}
template <class Pred>
GameObject* FindInScenes(const Pred& pred) {
    for (const auto& scene : Engine::Current().scenes().all()) {
        if (!scene->isLoaded()) continue;
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (GameObject* found = FindInTree(*root, pred)) return found;
        }
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::FindByName(const std::string& name) {
    return FindInScenes([&](const GameObject& go) { return go.name() == name; });
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    return FindInScenes([&](const GameObject& go) { return go.tag() == tag; });
}

}  // namespace qx::platform
