/*
 * Stores one frame time per Update in a ring buffer and draws the buffer as bars from a render
 * pass that is added while the component is enabled. next_ is both the slot to write next and the
 * oldest entry, so Overlay starts there and ends with the newest bar at the right.
 */
#include "platform/render/FrameTimeGraph.h"

#include <algorithm>

#include "platform/render/Batch2D.h"
#include "platform/render/FrameStats.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Time.h"

namespace qx::platform {

void FrameTimeGraph::OnEnable() {
    RenderWorld::Of(engine()).AddPass(*this);
    added_ = true;
}

void FrameTimeGraph::OnDisable() {
    if (added_) RenderWorld::Of(engine()).RemovePass(*this);
    added_ = false;
}

void FrameTimeGraph::Update() {
    // Real frame times when the window's loop records them; the game's frame length otherwise.
    float ms = FrameStats::frameMilliseconds();
    if (ms <= 0) ms = Time::unscaledDeltaTime() * 1000.0f;
    times_[static_cast<std::size_t>(next_)] = ms;
    next_ = (next_ + 1) % kFrames;
}

void FrameTimeGraph::Overlay(Batch2D& batch) {
    constexpr float kBar = 2.0f, kHeight = 100.0f, kMargin = 8.0f;
    const float left = kMargin, bottom = static_cast<float>(batch.height()) - kMargin - kHeight;
    batch.DrawRect({left - 2, bottom - 2, kFrames * kBar + 4, kHeight + 4}, Color(0, 0, 0, 0.55f));
    for (int i = 0; i < kFrames; ++i) {
        const float ms = times_[static_cast<std::size_t>((next_ + i) % kFrames)];
        // Bars are cut at the graph's height, which a frame of 50 ms reaches.
        const float h = std::min(ms * kPixelsPerMillisecond, kHeight);
        // The extra half millisecond allows for jitter: 17 ms still counts as green, though a
        // sixtieth of a second is 16.67 ms.
        const Color c = ms <= 1000.0f / 60.0f + 0.5f ? Color(0.3f, 0.9f, 0.4f) : ms <= 1000.0f / 30.0f + 0.5f ? Color(0.95f, 0.8f, 0.2f) : Color(0.95f, 0.3f, 0.25f);
        if (h > 0) batch.DrawRect({left + static_cast<float>(i) * kBar, bottom, kBar, h}, c);
    }
    for (const float ms : {1000.0f / 60.0f, 1000.0f / 30.0f}) {
        batch.DrawRect({left, bottom + ms * kPixelsPerMillisecond, kFrames * kBar, 1}, Color(1, 1, 1, 0.5f));
    }
}

}  // namespace qx::platform
