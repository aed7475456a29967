#pragma once

#include <cstdint>
#include <memory>

#include "component/software/App.h"
#include "platform/core/Math.h"
#include "platform/scene/Sequence.h"
#include "platform/ui/PointerEvents.h"

namespace qx::platform {
class AudioClip;
class RectTransform;
class Text;
}  // namespace qx::platform

namespace qx::component::software {

// Table tennis against the computer. The field is the app's play area, its origin at the centre;
// the computer plays the left paddle and looks at the ball only every reactionTime seconds, the
// player moves the right one with the pointer. A ball that passes a paddle scores for the other
// side and comes back in the middle a second later. The paddle follows a pointer hovering over the
// table, or one pressed and dragged on it (touch).
class Pong : public App, public platform::IPointerDownHandler, public platform::IDragHandler {
public:
    static constexpr double kResetDelay = 1;  // s

    float ballSpeed = 1;      // field units per second
    float paddleSpeed = 1;
    float reactionTime = 0.5f;
    platform::Ref<platform::RectTransform> field;  // the play area; the app's own rectangle without one
    platform::Ref<platform::RectTransform> ball, paddleLeft, paddleRight;
    platform::Ref<platform::Text> scoreLeftText, scoreRightText;
    std::shared_ptr<platform::AudioClip> hitPaddleSound, hitWallSound, gameOverSound;
    std::int32_t scoreLeft = 0, scoreRight = 0;
    platform::Vector2 pos{0, 0};
    platform::Vector2 ballDirection{1, 0};
    platform::Vector2 paddleLeftPos{0, 0}, paddleRightPos{0, 0};
    float edge = 0;
    double nextReaction = 0;
    float opponentY = 0;

    void Start() override;
    void Update() override;
    // One step of the game of `dt` seconds.
    void Step(float dt);
    void ResetBall();
    // The pointer over the play area, in its coordinates: the player's paddle follows its height.
    void PointerAt(platform::Vector2 local);
    platform::Vector2 FieldSize() const;
    void OnPointerDown(platform::PointerEventData& data) override;
    void OnDrag(platform::PointerEventData& data) override;

private:
    platform::Sequence ResetLater();
    void Play(const std::shared_ptr<platform::AudioClip>& clip) const;
    void PlacePaddles();
    float ClampPaddle(float y, const platform::RectTransform* paddle) const;
    // A hit on that paddle turns the ball; false when it passes.
    bool Bounce(const platform::RectTransform& paddle, platform::Vector2 centre);
    void TrackPointer();
    void Follow(const platform::PointerEventData& data);
};

}  // namespace qx::component::software
