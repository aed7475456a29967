#pragma once

#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "save/ISave.h"

namespace qx::platform {
class Material;
class Renderer;
}  // namespace qx::platform

namespace qx::component {

// A coloured light on a part (memory, cooler, output). While the part is powered it loops a colour
// animation of timed points, written to its material's emission colour; unpowered it is dark.
// The colour-settings app replaces the animation; it is saved with the part ("animations").
class Led : public platform::Component, public save_management::ISave {
public:
    struct LedAnimation {
        // None holds the previous colour for `time`, then switches at once; Fade blends over `time`.
        enum class FadeType : int { None = 0, Fade = 1 };
        struct AnimationPoint {
            FadeType type = FadeType::Fade;
            platform::Color color;
            float time = 1;  // s
            friend bool operator==(const AnimationPoint&, const AnimationPoint&) = default;
        };

        std::vector<AnimationPoint> points;

        // Three one-second fades: to red, to green, to blue.
        static LedAnimation DefaultAnimation();
        // {"points": [{"type", "color": {"r","g","b","a"}, "time"}]}. FromJson throws
        // qx::platform::DecodeError for anything else.
        nlohmann::ordered_json ToJson() const;
        static LedAnimation FromJson(const nlohmann::ordered_json& json);
    };
    using AnimationPoint = LedAnimation::AnimationPoint;
    using FadeType = LedAnimation::FadeType;

    platform::Ref<platform::Renderer> lightRenderer;
    std::vector<AnimationPoint> animations = LedAnimation::DefaultAnimation().points;
    std::shared_ptr<platform::Material> mat;  // the light's own material, taken at start
    platform::Color oldColor;                 // where the current fade starts

    // Follows the part's power: on starts the animation from its first point.
    void UpdatePower(bool on);
    // Replaces the animation and starts it again from its first point.
    void ChangedAnimation(std::vector<AnimationPoint> points);
    bool Lit() const { return on_; }

    void Start() override;
    void ToData(nlohmann::ordered_json& data) override;
    // "animations" is required.
    void FromData(const nlohmann::ordered_json& data) override;

private:
    platform::Sequence ColorSequence();
    void SetColor(const platform::Color& color);
    void StartAnimation();

    platform::SequenceHandle sequence_;
    platform::Subscription power_;
    bool started_ = false;
    bool on_ = false;
};

}  // namespace qx::component
