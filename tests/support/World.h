#pragma once

#include <memory>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::test {

// A headless world with a deterministic clock: nothing runs unless the test advances it.
class World {
public:
    World() : engine_(std::make_unique<platform::Engine>()) {}

    platform::Engine& engine() { return *engine_; }
    void Advance(double seconds, double frame = 1.0 / 60.0) { engine_->Advance(seconds, frame); }
    void Frame(double seconds = 1.0 / 60.0) { engine_->Tick(seconds); }

    // A live object in the active scene.
    platform::GameObject* Create(const std::string& name = "Object", platform::Transform* parent = nullptr) {
        return platform::GameObject::Create(name, parent);
    }
    template <class T, class... Args>
    T& Add(const std::string& name = "Object", Args&&... args) {
        return Create(name)->AddComponent<T>(std::forward<Args>(args)...);
    }

private:
    std::unique_ptr<platform::Engine> engine_;
};

// A fresh folder under the test run's temporary folder, removed with the run.
std::string TempFolder(const std::string& hint = "tmp");

}  // namespace qx::test
