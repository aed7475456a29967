#pragma once

#include <array>

#include "platform/render/RenderPass.h"
#include "platform/scene/Component.h"

namespace qx::platform {

// A bar for each of the last frames in the top-left corner of the screen: green up to a
// sixtieth of a second, yellow up to a thirtieth, red beyond; the lines mark 60 and 30 frames a
// second. Drawn over everything while its object is active (the "Analysis" overlay).
class FrameTimeGraph : public Component, public RenderPass {
public:
    static constexpr int kFrames = 120;
    static constexpr float kPixelsPerMillisecond = 2.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Overlay(Batch2D& batch) override;

    // The last frame's length in milliseconds as recorded (for tests).
    float latest() const { return times_[static_cast<std::size_t>((next_ + kFrames - 1) % kFrames)]; }

private:
    std::array<float, kFrames> times_{};
    int next_ = 0;
    bool added_ = false;
};

}  // namespace qx::platform
