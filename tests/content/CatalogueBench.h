#pragma once

// A floor, a game controller and the content, on a headless world: where catalogue models are
// spawned and tried.

#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "frame/Main.h"
#include "platform/audio/Audio.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "support/World.h"

namespace qx::test {

struct CatalogueBench {
    World world;
    CatalogueBench() {
        content::RegisterContent();
        platform::InstallAudio(world.engine(), platform::AudioBackendKind::Null);
        platform::GameObject* floor = world.Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<platform::BoxCollider>().SetSize({40, 1, 40});
        world.Create("Main")->AddComponent<frame::Main>();
        world.Frame();
    }
    // The model's template made live there, and its component T.
    template <class T>
    T& Spawn(const std::string& spawnId, platform::Vector3 at) {
        platform::GameObject* go = world.engine().Instantiate("Components/" + spawnId, at, platform::IdentityRotation());
        EXPECT_NE(go, nullptr) << spawnId;
        T* t = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(t, nullptr) << spawnId;
        return *t;
    }
};

}  // namespace qx::test
