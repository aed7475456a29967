#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class Light;
class Material;
class Renderer;
}  // namespace qx::platform

namespace qx::world {

// The room's lamp. Off, its shades stop glowing, the marked material slots take the off look,
// its light sources go dark and the room's ambient light drops to offColor; on, everything
// captured when the lamp was created comes back. Switched by the room's light switch, whose state
// the save header keeps as "light".
class Lamp : public platform::Component {
public:
    struct ChangeMat {
        platform::Ref<platform::Renderer> renderer;
        int index = 0;
    };

    std::vector<platform::Ref<platform::Renderer>> lamps;  // their last material glows while on
    std::vector<ChangeMat> mats;
    std::shared_ptr<platform::Material> onMat;
    std::shared_ptr<platform::Material> offMat;
    // This engine lights the room with real light sources rather than baked pictures: these
    // are what the lamp turns off.
    std::vector<platform::Ref<platform::Light>> lights;
    platform::Color offColor = platform::Color::black();  // every ambient colour while off

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);

    void Awake() override;

private:
    void Glow(bool on);

    bool isOn_ = true;
    platform::Color oldSky_, oldEquator_, oldGround_;
    std::vector<platform::Color> glowColors_;  // each lamp's emission while on, captured at creation
};

}  // namespace qx::world
