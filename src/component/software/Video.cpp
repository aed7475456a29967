/*
 * Plays a picked video by joining a player, a texture and the board's speaker. Start wires the
 * player to the texture and to the two callbacks, and Update drives it every frame. PlayVideo
 * starts a file; the window's size and the sound follow when the player reports that it is ready.
 * Closing and destruction both go through StopPlayer, because the speaker belongs to the board and
 * outlasts the window.
 */
#include "component/software/Video.h"

#include "component/Motherboard.h"
#include "component/software/os/OperatingSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/services/MediaPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using namespace qx::platform;

Video::Video() = default;
Video::~Video() = default;

AudioSource* Video::Speaker() const {
    const os::OperatingSystem* os = system.get();
    const Motherboard* board = os ? os->Board() : nullptr;
    return board ? board->Source() : nullptr;
}

void Video::Start() {
    App::Start();
    render = Texture2D::Create(kRenderSize, kRenderSize);
    player = std::make_unique<VideoPlayer>();
    player->targetTexture = render;
    Ref<Video> self(this);
    player->prepareCompleted = [self](int width, int height) {
        if (self) self->OnReady(width, height);
    };
    player->errorReceived = [self](const std::string& message) {
        if (self) self->OnError(message);
    };
}

void Video::Update() {
    if (player) player->Update(Time::deltaTime());
}

void Video::GetVideo() {
    Ref<Video> self(this);
    MediaPicker::Current().PickFile("video/*", [self](const std::string& path) {
        if (self) self->PlayVideo(path);
    });
}

void Video::PlayVideo(const std::string& path) {
    // An empty path leaves the present video and picture as they are.
    if (path.empty() || !player) return;
    player->Play(path);
    if (Image* image = output.get()) {
        image->SetSprite(nullptr);
        image->SetTexture(render);
        image->SetColor(Color::white());
    }
    if (GameObject* panel = warning.get()) panel->SetActive(false);
}

Vector2 Video::WindowSizeFor(int width, int height) const {
    // Sizes of zero or less would end in a division by zero below, so they get the default size.
    if (width <= 0 || height <= 0 || maxSize.x <= 0 || maxSize.y <= 0) return defaultSize;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The side that hits its limit first sets the scale. With the 600 x 450 limit, 1920 x 1080 is
    // not tall: the scale is 1920 / 600 = 3.2, giving 600 x 337.5, and 377.5 high with the title
    // strip. The strip is added after fitting, so a tall video's window is 490 high.
    const bool tall = w / h < maxSize.x / maxSize.y;
    const float reference = tall ? h : w;
    const float size = tall ? maxSize.y : maxSize.x;
    const float scale = reference / size;
    return {w / scale, h / scale + kTitleStrip};
}

void Video::OnReady(int width, int height) {
    SetDefaultSize(WindowSizeFor(width, height));
    AudioSource* speaker = Speaker();
    if (speaker && player && player->audioClip()) {
        speaker->Stop();
        speaker->SetClip(player->audioClip());
        speaker->SetLoop(true);
        speaker->Play();
    }
}

void Video::OnError(const std::string& message) {
    if (GameObject* panel = warning.get()) panel->SetActive(true);
    if (Text* text = infoText.get()) text->SetText(message);
}

void Video::StopPlayer() {
    if (!player) return;
    AudioSource* speaker = Speaker();
    // Another program may have put its own clip on the speaker since; that sound must go on, so
    // the clips are compared first.
    if (speaker && player->audioClip() && speaker->clip() == player->audioClip()) speaker->Stop();
    player->Stop();
}

void Video::Close() {
    StopPlayer();
    App::Close();
}

void Video::OnDestroy() {
    StopPlayer();
    App::OnDestroy();
}

}  // namespace qx::component::software
