#pragma once

#include <memory>
#include <span>

#include "platform/audio/AudioClip.h"

namespace qx::platform::detail {

// Reads a streamed clip the way playback does: block after block from its reader, wrapping at the
// clip's length when looping (and telling its position callback), ending there otherwise.
class StreamCursor {
public:
    StreamCursor(std::shared_ptr<AudioClip> clip, double startSeconds, bool loop);

    // Fills out (whole frames). Returns the frames read; past the end of a stream that does not loop,
    // the rest is silence.
    int Read(std::span<float> out);
    bool ended() const { return ended_; }
    // Turning looping on lets a stream that reached its end go on from its start.
    void SetLoop(bool loop) {
        loop_ = loop;
        if (loop) ended_ = false;
    }
    const AudioClip& clip() const { return *clip_; }

private:
    std::shared_ptr<AudioClip> clip_;
    int position_ = 0;  // the next frame the reader gives
    bool loop_;
    bool ended_ = false;
};

}  // namespace qx::platform::detail
