#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class GameObject;
struct Sprite;
}  // namespace qx::platform

namespace qx::ui {

// The game runs as the phone platform whose variant is called "android": these pick that
// variant of an object or an icon when they are created.
class SwitchObjectByPlatform : public platform::Component {
public:
    platform::Ref<platform::GameObject> android;
    platform::Ref<platform::GameObject> ios;

    void Awake() override;
};

class SwitchIconByPlatform : public platform::Component {
public:
    std::shared_ptr<platform::Sprite> android;

    void Awake() override;
};

}  // namespace qx::ui
