#pragma once

#include <memory>
#include <string>

#include "component/software/App.h"
#include "platform/core/Math.h"

namespace qx::platform {
class AudioSource;
class GameObject;
class Image;
class Text;
class Texture2D;
class VideoPlayer;
}  // namespace qx::platform

namespace qx::component::software {

// The video player: a video from the device's gallery, its picture in the window and its sound
// on the board's speaker. The window takes the video's shape when it is ready; a file that does
// not play shows the warning with the player's message.
class Video : public App {
public:
    static constexpr int kRenderSize = 256;
    static constexpr float kTitleStrip = 40;

    platform::Ref<platform::Image> output;
    platform::Ref<platform::Text> infoText;
    platform::Ref<platform::GameObject> warning;
    platform::Vector2 maxSize{600, 450};
    std::unique_ptr<platform::VideoPlayer> player;
    std::shared_ptr<platform::Texture2D> render;

    Video();
    ~Video() override;

    void Start() override;
    void Update() override;
    void GetVideo();
    void PlayVideo(const std::string& path);
    void Close() override;
    // Also when the system goes without closing the app (the power is cut).
    void OnDestroy() override;

    // The window's size for a video of w × h pixels within maxSize.
    platform::Vector2 WindowSizeFor(int width, int height) const;

private:
    void OnReady(int width, int height);
    void OnError(const std::string& message);
    platform::AudioSource* Speaker() const;
    void StopPlayer();
};

}  // namespace qx::component::software
