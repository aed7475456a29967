#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Resources.h"

namespace qx::platform {
class GameObject;
class Transform;
}  // namespace qx::platform

namespace qx::content::menu {

// The examples page: one row per example room shipped with the game ("Examples/*.qx" in the
// read-only assets); a row opens its room.
class ExampleList : public platform::Component {
public:
    platform::Template rowTemplate{"Example", nullptr};  // a Button with a Text at or below it
    platform::Ref<platform::Transform> rowParent;
    platform::Ref<platform::GameObject> empty;  // shown when the game ships no examples

    // The example rooms' names, without folder and extension, sorted.
    static std::vector<std::string> Names();

    void Start() override;
};

}  // namespace qx::content::menu
