/*
 * Moves and turns the player's body from the input table, and saves and restores its pose. Update
 * handles looking, FixedUpdate walking, falling and footsteps. The pitch lives in clampY_, apart
 * from the body's heading, and the vertical speed is carried between steps in playerDirection_.y.
 * LoadPlayer switches the controller off to place the body, and walking stands still until a
 * sequence switches it on again a frame later.
 */
#include "world/Player.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "world/InputManager.h"

namespace qx::world {

using namespace qx::platform;

void Player::Awake() {
    instance_ = this;
    controller_ = GetComponent<CharacterController>();
    if (cam) cameraOld_ = cam->localPosition();
}

void Player::OnDestroy() {
    // A newer player may already have taken over instance_; the old one must not clear it.
    if (instance_ == this) instance_ = nullptr;
}

void Player::Update() {
    if (pauseControls) return;
    float dx = InputManager::GetAxis("Mouse X");
    float dy = InputManager::GetAxis("Mouse Y");
    // Subtracting makes a positive "Mouse Y" look up, since negative pitch is up. With a limit of
    // 80, pitch 75 and a change of +10 give 80, not 85.
    clampY_ = Mathf::Clamp(clampY_ - dy * sensitivity_, -viewAngle, viewAngle);
    transform().Rotate(Vector3(0, dx * sensitivity_, 0), Space::World);
    if (cam) cam->SetLocalRotation(Euler(clampY_, 0, 0));
}

void Player::FixedUpdate() {
    const bool run = InputManager::GetButton("Run");
    if (sit || !controller_ || !controller_->enabled()) return;
    const float step = Time::fixedDeltaTime();
    const float speed = run ? runSpeed : walkSpeed;
    Vector2 input = pauseControls ? Vector2(0)
                                  : Vector2(InputManager::GetAxis("Horizontal"), InputManager::GetAxis("Vertical"));
    Vector3 local(speed * input.x, playerDirection_.y, speed * input.y);
    Vector3 world = transform().TransformDirection(Vector3(local.x, 0, local.z));
    // Only the horizontal part is turned to the body's heading; the vertical speed is already in
    // world terms.
    world.y = local.y;
    controller_->Move(world * step);
    playerDirection_ = world;
    if (controller_->isGrounded()) {
        Vector3 v = controller_->velocity();
        // Both real speed and input are required, so pushing against a wall or being carried along
        // makes no footsteps.
        bool moving = glm::length(Vector3(v.x, 0, v.z)) > 1.0f && glm::length(input) > 0;
        if (moving) {
            // Running fills the interval 1.3 times as fast: a step about every 0.38 s instead of
            // 0.5 s.
            footstepTime_ += step * (run ? runstepLenghten : 1.0f);
            if (footstepTime_ >= footstepInterval) {
                footstepTime_ = 0;
                Footstep();
            }
        }
        // On the ground the vertical speed is held at a constant downward value instead of adding
        // up, which keeps the body pressed to the floor.
        playerDirection_.y = gravity;
    } else {
        playerDirection_.y += gravity * step;
    }
}

void Player::Footstep() {
    auto& set = isSnow_ ? snowFootsteps : concreteFootsteps;
    // Index 0 is left out of the draw below, so at least two clips are needed.
    if (set.size() < 2 || !source) return;
    // Never the same clip twice running: the one just played waits in front.
    int n = Random::Range(1, static_cast<int>(set.size()));
    source->PlayOneShot(set[static_cast<std::size_t>(n)]);
    std::swap(set[static_cast<std::size_t>(n)], set[0]);
}

void Player::OnControllerColliderHit(const ControllerColliderHit& hit) {
    Rigidbody* body = hit.rigidbody();
    if (!body || body->isKinematic()) return;
    // Something mostly below the body is being stood on, not walked into, and gets no push.
    if (hit.moveDirection.y < -0.3f) return;
    body->AddForce(Vector3(pushForce * hit.moveDirection.x, 0, pushForce * hit.moveDirection.z));
}

save_management::PlayerData Player::SavePlayer() const {
    save_management::PlayerData d;
    Vector3 p = transform().position();
    d.x = p.x;
    d.y = p.y;
    d.z = p.z;
    d.ry = save_management::PlayerData::NormalizeHeading(transform().eulerAngles().y);
    float pitch = cam ? cam->localEulerAngles().x : clampY_;
    d.rx = save_management::PlayerData::NormalizePitch(pitch);
    return d;
}

void Player::LoadPlayer(const save_management::PlayerData& data) {
    // The controller is off while the transform is set, so that it does not hold on to its former
    // position.
    if (controller_) controller_->SetEnabled(false);
    // A height outside -100 to 100 leaves the body where it is, but the view is still restored.
    if (data.y > -100 && data.y < 100) transform().SetPosition(Vector3(data.x, data.y, data.z));
    transform().SetRotation(Euler(0, data.ry, 0));
    // A pitch given as 350 means looking up by 10: within the limits it is -10, not 80.
    clampY_ = save_management::PlayerData::NormalizePitch(data.rx);
    if (cam) cam->SetLocalRotation(Euler(clampY_, 0, 0));
    if (controller_ && gameObject().activeInHierarchy()) StartSequence(EnableControllerNextFrame());
}

Sequence Player::EnableControllerNextFrame() {
    co_await NextFrame();
    if (controller_) controller_->SetEnabled(true);
}

void Player::ResetView() {
    clampY_ = 0;
    if (cam) cam->SetLocalRotation(IdentityRotation());
}

void Player::ShakeCamera() {
    if (gameObject().activeInHierarchy()) StartSequence(Shake());
}

Sequence Player::Shake() {
    for (float time = 1; time > 0; time -= Time::deltaTime()) {
        if (cam) {
            Vector3 r;
            // Draws points in a cube until one falls inside the unit ball, so that no direction is
            // favoured.
            do r = Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
            while (glm::dot(r, r) > 1);
            // The offset shrinks with the time left: at most 0.5 at the start, 0.25 halfway
            // through the second.
            cam->SetLocalPosition(cameraOld_ + time * r * 0.5f);
        }
        co_await NextFrame();
    }
    if (cam) cam->SetLocalPosition(cameraOld_);
}

}  // namespace qx::world
