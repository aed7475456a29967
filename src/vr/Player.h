#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class Camera;
class Transform;
}  // namespace qx::platform

namespace qx::vr {

// The level's own first-person body (the room's player is hidden while the level runs). It reads
// the same virtual input table as the room's player, so the touch and desktop controls drive it;
// a tap casts a ray from its camera and hits whatever receiver it lands on.
class Player : public platform::Component, public platform::IControllerColliderHitReceiver {
public:
    float speed = 5;
    float sensitivity = 1;
    float footstepInterval = 0.5f;
    float viewAngle = 80;  // degrees up and down
    float gravity = -9.8f;
    float pushForce = 10;
    float maxDistance = 20;  // metres a tap reaches
    std::uint32_t raycastLayer = 0xFFFFFFFFu;
    std::vector<std::shared_ptr<platform::AudioClip>> footsteps;
    platform::Ref<platform::AudioSource> source;
    platform::Ref<platform::Transform> cam;
    platform::Ref<platform::CharacterController> controller;
    platform::Ref<platform::Camera> mainCamera;

    bool pauseControls = false;
    platform::Vector3 playerDirection{0, 0, 0};
    float clampY = 0;
    float footstepTime = 0;

    float Sensitivity() const { return sensitivity; }
    void SetSensitivity(float value) { sensitivity = value; }

    // Every touch that began this frame.
    void Touch();
    // A ray from the camera through this screen point; true when it reached a receiver.
    bool ShootRaycast(platform::Vector2 screenPosition);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnControllerColliderHit(const platform::ControllerColliderHit& hit) override;

private:
    void Footstep();
    platform::Vector3 move_{0, 0, 0};
};

}  // namespace qx::vr
