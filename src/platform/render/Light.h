#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"

namespace qx::platform {

class RenderWorld;

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

// A light source. Directional lights shine along the object's forward from infinitely far; point
// and spot lights fade to nothing at range; a spot light's cone is spotAngle wide along forward.
class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // metres
    float spotAngle = 30.0f;  // degrees, the whole cone
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;  // 0 to 1
    LayerMask cullingMask = LayerMask::kEverything;  // the layers it lights

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    friend class RenderWorld;
    RenderWorld* world_ = nullptr;
};

}  // namespace qx::platform
