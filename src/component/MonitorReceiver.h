#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Canvas;
class GameObject;
class Material;
class Template;
class Transform;
}  // namespace qx::platform

namespace qx::component {

class MonitorRaycaster;

// Shows canvases of the room on screens in the world (a wall screen, a sign): each canvas is drawn
// by a camera of its own into a texture that the screens' material shows, and touches on a screen
// reach the interface drawn under the touched point. Several screens may show one canvas; they
// share its camera, texture and material.
class MonitorReceiver : public platform::Component {
public:
    struct Generation {
        platform::Ref<platform::GameObject> target;  // tagged "Monitor", with a mesh collider
        platform::Ref<platform::Canvas> canvas;
    };
    struct Monitor {
        platform::Ref<platform::Transform> target;
        platform::Ref<MonitorRaycaster> raycaster;
    };

    std::vector<Generation> generations;
    const platform::Template* renderCameraTemplate = nullptr;  // none: a plain camera
    glm::ivec2 renderSize{512, 512};                           // texture pixels
    std::shared_ptr<platform::Material> renderMaterial;        // copied for each canvas
    std::vector<platform::Ref<platform::Canvas>> allCanvas;    // parallel to mats
    std::vector<std::shared_ptr<platform::Material>> mats;
    std::vector<Monitor> targets;

    void Start() override;
    // Hands the pointer's texture coordinate to the screen it is over.
    void Update() override;

private:
    std::shared_ptr<platform::Material> SetUp(platform::Canvas& canvas);
};

}  // namespace qx::component
