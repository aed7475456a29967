/*
 * Feeds a clip's samples to playback in blocks of whole frames, keeping its own frame position in
 * step with the clip's reader across seeks, reads and loop wraps.
 */
#include "platform/audio/detail/StreamCursor.h"

#include <algorithm>

namespace qx::platform::detail {

StreamCursor::StreamCursor(std::shared_ptr<AudioClip> clip, double startSeconds, bool loop)
    : clip_(std::move(clip)), loop_(loop) {
    double start = std::clamp(startSeconds, 0.0, clip_->lengthSeconds());
    position_ = std::min(static_cast<int>(start * clip_->frequency()), clip_->samples() - 1);
    clip_->SetPosition(position_);
}

int StreamCursor::Read(std::span<float> out) {
    const int channels = clip_->channels();
    const int frames = static_cast<int>(out.size()) / channels;
    int done = 0;
    while (done < frames && !ended_) {
        if (position_ >= clip_->samples()) {
            if (!loop_) {
                ended_ = true;
                break;
            }
            position_ = 0;
            clip_->SetPosition(0);
        }
        // Each pass stops at the clip's end, so a read over the loop point is split: with 100
        // frames wanted and 30 left, it reads 30, wraps, then reads 70.
        int n = std::min(frames - done, clip_->samples() - position_);
        clip_->Read(out.subspan(static_cast<std::size_t>(done) * channels, static_cast<std::size_t>(n) * channels));
        done += n;
        position_ += n;
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(done) * channels, out.end(), 0.0f);
    return done;
}

}  // namespace qx::platform::detail
