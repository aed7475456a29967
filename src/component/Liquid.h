#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Material;
class Renderer;
}  // namespace qx::platform

namespace qx::component {

// Makes a liquid's surface slosh when its container moves or turns: the shader's "_WobbleX" and
// "_WobbleZ" tilt the surface, "_FillAmount" sets its height. Looks only; nothing reads it back.
class Liquid : public platform::Component {
public:
    enum class UpdateMode { Normal = 0, UnscaledTime = 1 };

    UpdateMode updateMode = UpdateMode::Normal;
    float MaxWobble = 0.03f;       // the most the surface tilts either way
    float WobbleSpeedMove = 1;     // cycles per second
    float fillAmount = 0.5f;       // surface height, 0 to 1
    float Recovery = 1;            // per second: how fast a wobble dies away
    float Thickness = 1;           // the least damping of the swing (thicker liquids settle sooner)
    platform::Ref<platform::Renderer> rend;  // the surface; the renderer on this object when unset

    float WobbleX() const { return wobbleX_; }
    float WobbleZ() const { return wobbleZ_; }

    void Start() override;
    void Update() override;

private:
    void Write();

    std::shared_ptr<platform::Material> mat_;
    platform::Vector3 lastPosition_{0, 0, 0};
    platform::Quaternion lastRotation_{1, 0, 0, 0};
    float time_ = 0;
    float addX_ = 0, addZ_ = 0;  // wobble gathered from movement, fading at Recovery
    float sine_ = 0;
    float wobbleX_ = 0, wobbleZ_ = 0;
};

}  // namespace qx::component
