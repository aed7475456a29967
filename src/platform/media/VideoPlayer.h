#pragma once

#include <functional>
#include <memory>
#include <string>

namespace qx::platform {

class AudioClip;
class Texture2D;

// Plays a video file from the device: its picture scaled into targetTexture, its sound as a
// streamed stereo clip for an audio source. The file is opened on a thread of its own; decoding
// happens in Update on the frame loop, a few packets at a time, and the notices come from there
// too, never from inside Play. A file that is missing, not a video or broken gives errorReceived
// and no picture, never an exception.
class VideoPlayer {
public:
    static constexpr int kSampleRate = 44100;  // of the sound clip, stereo

    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    std::shared_ptr<Texture2D> targetTexture;  // the picture is drawn into its whole size
    std::function<void(int width, int height)> prepareCompleted;  // the video's own size
    std::function<void(const std::string& message)> errorReceived;

    // Stops what plays and starts opening the file; its notice follows in an Update after that.
    void Play(const std::string& path);
    void Stop();
    // The file is still being opened.
    bool isPreparing() const;
    bool isPlaying() const;
    // For tests and tools: waits up to that long for the file to be opened; true when it is (or
    // nothing is being opened).
    bool WaitForActivity(int milliseconds);
    // Seconds played of the current video.
    double time() const;
    int width() const;
    int height() const;
    // The sound of the playing video; null until it is ready, or when it has none.
    const std::shared_ptr<AudioClip>& audioClip() const;

    // Advances the video by `seconds` and draws the frame due.
    void Update(double seconds);

private:
    struct Impl;
    struct Job;
    void CancelJob();
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Job> job_;
};

}  // namespace qx::platform
