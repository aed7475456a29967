/*
 * Runs one table-tennis game frame by frame. Update first turns hovering pointers into a height
 * for the right paddle, then Step moves the left paddle, places both, moves the ball and settles
 * walls, paddles and goals in that order. Positions are kept in members and copied to the
 * rectangles, so the members are what counts once Start has read the initial layout. A goal
 * deactivates the ball, which halts its part of Step until ResetLater brings it back.
 */
#include "component/software/Pong.h"

#include <algorithm>
#include <cmath>

#include "component/Motherboard.h"
#include "component/software/os/OperatingSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Touch.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using namespace qx::platform;

namespace {

Vector2 Normalized(Vector2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length < 0.00001f) return {0, 0};
    return {v.x / length, v.y / length};
}

}  // namespace

Vector2 Pong::FieldSize() const {
    const RectTransform* area = field ? field.get() : rect.get();
    if (!area) return {0, 0};
    const Rect r = area->rect();
    return {r.width, r.height};
}

void Pong::Start() {
    App::Start();
    ballDirection = {1, 0};
    if (RectTransform* b = ball.get()) {
        // Half the ball's width serves as its radius in both directions, for walls, goals and
        // paddles alike.
        edge = b->rect().width * 0.5f;
        const Vector2 at = b->anchoredPosition();
        pos = {at.x, at.y};
    }
    if (RectTransform* p = paddleLeft.get()) paddleLeftPos = p->anchoredPosition();
    if (RectTransform* p = paddleRight.get()) paddleRightPos = p->anchoredPosition();
    opponentY = paddleLeftPos.y;
    nextReaction = Time::timeAsDouble();
    if (Text* t = scoreLeftText.get()) t->SetText(std::to_string(scoreLeft));
    if (Text* t = scoreRightText.get()) t->SetText(std::to_string(scoreRight));
}

void Pong::Update() {
    TrackPointer();
    Step(Time::deltaTime());
}

void Pong::TrackPointer() {
    EventSystem* events = EventSystem::Current();
    RectTransform* area = field ? field.get() : rect.get();
    if (!events || !area) return;
    for (int id : {kMouseFingerId, EventSystem::kScriptPointerId}) {
        const PointerEventData* pointer = events->pointer(id);
        if (!pointer || !pointer->hasWorldPosition) continue;
        const GameObject* over = pointer->pointerEnter.get();
        if (!over || !over->transform().IsChildOf(area->gameObject().transform())) continue;
        Follow(*pointer);
    }
}

void Pong::OnPointerDown(PointerEventData& data) { Follow(data); }
void Pong::OnDrag(PointerEventData& data) { Follow(data); }

void Pong::Follow(const PointerEventData& data) {
    const RectTransform* area = field ? field.get() : rect.get();
    Vector2 local;
    if (area && data.LocalPoint(*area, local)) PointerAt(local);
}

void Pong::PointerAt(Vector2 local) {
    paddleRightPos.y = ClampPaddle(local.y, paddleRight.get());
    PlacePaddles();
}

// Keeps a gap of one ball radius between paddle and wall. With a field 400 high, a paddle 80 high
// and edge 10, y stays between 40 - 200 + 10 = -150 and 150. A paddle too tall for the field is
// centred at 0, since std::clamp needs low not above high.
float Pong::ClampPaddle(float y, const RectTransform* paddle) const {
    const float h = paddle ? paddle->rect().height * 0.5f : 0;
    const float halfField = FieldSize().y * 0.5f;
    const float low = h - halfField + edge, high = halfField - h - edge;
    if (low > high) return 0;
    return std::clamp(y, low, high);
}

void Pong::PlacePaddles() {
    if (RectTransform* p = paddleLeft.get()) p->SetAnchoredPosition(paddleLeftPos);
    if (RectTransform* p = paddleRight.get()) p->SetAnchoredPosition(paddleRightPos);
}

void Pong::Step(float dt) {
    const double now = Time::timeAsDouble();
    if (now >= nextReaction) {
        opponentY = pos.y;
        nextReaction = now + reactionTime;
    }
    const float step = paddleSpeed * dt;
    const float gap = opponentY - paddleLeftPos.y;
    // Landing exactly on the target when it is within one step stops the paddle from trembling
    // around it.
    paddleLeftPos.y = std::abs(gap) <= step ? opponentY : paddleLeftPos.y + (gap > 0 ? step : -step);
    paddleLeftPos.y = ClampPaddle(paddleLeftPos.y, paddleLeft.get());
    paddleRightPos.y = ClampPaddle(paddleRightPos.y, paddleRight.get());
    PlacePaddles();

    RectTransform* b = ball.get();
    if (!b || !b->gameObject().activeSelf()) return;
    pos.x += ballDirection.x * ballSpeed * dt;
    pos.y += ballDirection.y * ballSpeed * dt;

    const Vector2 size = FieldSize();
    const float halfW = size.x * 0.5f, halfH = size.y * 0.5f;
    // The direction test turns a ball only while it is heading into the wall; without it a ball
    // still beyond the edge would flip again on the next step.
    if ((pos.y > halfH - edge && ballDirection.y > 0) || (pos.y < -halfH + edge && ballDirection.y < 0)) {
        ballDirection.y = -ballDirection.y;
        Play(hitWallSound);
    }

    const bool towardsLeft = ballDirection.x < 0;
    RectTransform* paddle = towardsLeft ? paddleLeft.get() : paddleRight.get();
    const Vector2 centre = towardsLeft ? paddleLeftPos : paddleRightPos;
    // The paddle is tested before the goal line, so a ball that touches both in one step is
    // returned, not scored.
    if (paddle && Bounce(*paddle, centre)) {
        Play(hitPaddleSound);
    } else if (pos.x < -halfW + edge || pos.x > halfW - edge) {
        const bool playerScores = pos.x < 0;
        Text* label = playerScores ? scoreRightText.get() : scoreLeftText.get();
        std::int32_t& score = playerScores ? scoreRight : scoreLeft;
        ++score;
        if (label) label->SetText(std::to_string(score));
        b->gameObject().SetActive(false);
        Play(gameOverSound);
        StartSequence(ResetLater());
    }
    b->SetAnchoredPosition(pos);
}

// The place of the hit sets the angle: 20 above the centre of a paddle with half height 40 gives y
// = 0.5, and with x = 1 the normalised direction is about (0.89, 0.45). Reversing x also makes
// Step look at the other paddle next, so one hit cannot count twice.
bool Pong::Bounce(const RectTransform& paddle, Vector2 centre) {
    const Rect r = paddle.rect();
    const float halfWidth = r.width * 0.5f, halfHeight = r.height * 0.5f;
    const bool across = pos.x + edge >= centre.x - halfWidth && pos.x - edge <= centre.x + halfWidth;
    const bool within = pos.y > centre.y - halfHeight && pos.y < centre.y + halfHeight;
    if (!across || !within || halfHeight <= 0) return false;
    ballDirection.x = -ballDirection.x;
    ballDirection.y = (pos.y - centre.y) / halfHeight;
    ballDirection = Normalized(ballDirection);
    return true;
}

Sequence Pong::ResetLater() {
    co_await Wait(kResetDelay);
    ResetBall();
}

void Pong::ResetBall() {
    RectTransform* b = ball.get();
    if (!b) return;
    b->gameObject().SetActive(true);
    // Only x returns to the middle; height and direction stay, so the ball heads on towards the
    // side that just missed it.
    pos.x = 0;
    b->SetAnchoredPosition(pos);
}

void Pong::Play(const std::shared_ptr<AudioClip>& clip) const {
    if (!clip) return;
    const os::OperatingSystem* os = system.get();
    const Motherboard* board = os ? os->Board() : nullptr;
    if (AudioSource* source = board ? board->Source() : nullptr) source->PlayOneShot(clip);
}

}  // namespace qx::component::software
