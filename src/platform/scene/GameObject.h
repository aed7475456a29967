#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {

class Scene;
class Transform;
class Engine;

// A named node of a scene with a transform, ordered components and ordered children. An object
// built outside a scene (by a template builder) is detached: no hook runs until it joins a
// loaded scene, then Awake and OnEnable run for the whole hierarchy, parent first.
class GameObject final : public Object {
public:
    // A detached object; TTransform is Transform or a subclass (the interface's RectTransform).
    template <class TTransform = Transform>
    static std::unique_ptr<GameObject> Make(std::string name = "GameObject") {
        auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
        go->InstallTransform(std::unique_ptr<Transform>(new TTransform()));
        return go;
    }
    // A new object in the target scene (or under parent), live at once.
    template <class TTransform = Transform>
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr) {
        return Attach(Make<TTransform>(std::move(name)), parent);
    }
    // A new child, keeping the parent's liveness.
    template <class TTransform = Transform>
    GameObject* CreateChild(std::string name = "GameObject") {
        return AddChild(Make<TTransform>(std::move(name)));
    }
    // Puts a detached object under parent (keeping its local pose) or at the root of the target scene.
    static GameObject* Attach(std::unique_ptr<GameObject> object, Transform* parent = nullptr);
    GameObject* AddChild(std::unique_ptr<GameObject> child);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Engine& engine() const { return *engine_; }
    Scene* scene() const;
    // In a scene that has been activated (its hooks run).
    bool live() const;

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t index) const { return children_[index].get(); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // A descendant by "a/b/c" path of names.
    GameObject* Find(std::string_view path) const;
    // The first object of the loaded scenes, active in hierarchy, with this name or tag.
    static GameObject* FindByName(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        std::uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= Component::kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= Component::kHookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= Component::kHookFixedUpdate;
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AddComponentInternal(std::move(owned), hooks);
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This object first, then descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // The nearest at or above this object.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->parent_) {
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Component;
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;

    explicit GameObject(std::string name);
    void InstallTransform(std::unique_ptr<Transform> t);
    void AddComponentInternal(std::unique_ptr<Component> c, std::uint8_t hooks);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }

    // Recomputes activeInHierarchy below a changed parent and runs the hooks of what turned on or off.
    void RefreshActive(bool parentActive);
    void Activate();    // this object's components, then the active children
    void Deactivate();  // likewise, for OnDisable
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    bool ParentActive() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // only ever true for live objects
    bool destroyQueued_ = false;
    Engine* engine_;
    Scene* scene_ = nullptr;  // the root's scene; found through the root for children
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace qx::platform
