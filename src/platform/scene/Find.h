#pragma once

#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace qx::platform {

// Every component of type T in the loaded scenes, in scene order (roots in order, each depth
// first). Walks the whole world: for tools, tests and rare lookups, not for every frame.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (const auto& scene : Engine::Current().scenes().all()) {
        if (!scene->isLoaded()) continue;
        for (GameObject* root : scene->GetRootGameObjects()) {
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (const auto& scene : Engine::Current().scenes().all()) {
        if (!scene->isLoaded()) continue;
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
    }
    return nullptr;
}

}  // namespace qx::platform
