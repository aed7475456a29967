#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class GameObject;
class Material;
}  // namespace qx::platform

namespace qx::component {

// Casts a picture along its forward onto the first surface in front of it, as a beam of light
// would: the picture is laid on the surface, sized by the beam's angle and the distance, facing
// back at the projector. It follows the projector and whatever is put in the way.
class LightProjector : public platform::Component {
public:
    std::shared_ptr<platform::Material> material;  // what is cast: its main texture, added to the surface
    float fieldOfView = 30;        // degrees, vertical
    float aspectRatio = 16.0f / 9.0f;
    float nearClipPlane = 0.1f;    // m
    float farClipPlane = 10;       // m
    platform::LayerMask ignoreLayers = platform::LayerMask::kNothing;
    float recheckInterval = 0.25f;  // s between looks for something moved into the beam

    void SetMaterial(std::shared_ptr<platform::Material> m);
    // The quad showing the picture, or null while the beam meets nothing.
    platform::GameObject* Surface() const;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Points the beam again now.
    void Aim();

private:
    platform::Ref<platform::GameObject> surface_;
    std::uint32_t aimedVersion_ = 0;
    float sinceCheck_ = 0;
};

}  // namespace qx::component
