#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Component.h"
#include "save/ContentData.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace qx::platform

namespace qx::world {

// The first-person body: walks with the "Horizontal"/"Vertical" axes of the input table, runs
// while "Run" is held, looks with "Mouse X"/"Mouse Y", pushes loose bodies it walks into, and
// plays footsteps. The object carries the character controller; `cam` is the camera mount.
class Player : public platform::Component, public platform::IControllerColliderHitReceiver {
public:
    static Player* Instance() { return instance_; }

    float walkSpeed = 5;         // m/s
    float runSpeed = 10;         // m/s
    float footstepInterval = 0.5f;
    float runstepLenghten = 1.3f;
    float viewAngle = 80;        // degrees up and down
    std::vector<std::shared_ptr<platform::AudioClip>> concreteFootsteps;
    std::vector<std::shared_ptr<platform::AudioClip>> snowFootsteps;
    platform::Ref<platform::AudioSource> source;
    platform::Ref<platform::Transform> cam;
    float gravity = -9.8f;       // m/s²
    float pushForce = 10;
    bool sit = false;
    bool pauseControls = false;

    float Sensitivity() const { return sensitivity_; }
    void SetSensitivity(float value) { sensitivity_ = value; }
    float clampY() const { return clampY_; }
    bool isSnow() const { return isSnow_; }
    void OnSnow(bool value) { isSnow_ = value; }

    save_management::PlayerData SavePlayer() const;
    void LoadPlayer(const save_management::PlayerData& data);
    void ResetView();
    void ShakeCamera();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnControllerColliderHit(const platform::ControllerColliderHit& hit) override;

private:
    platform::Sequence EnableControllerNextFrame();
    platform::Sequence Shake();
    void Footstep();

    static inline Player* instance_ = nullptr;
    float sensitivity_ = 1;
    platform::Ref<platform::CharacterController> controller_;
    platform::Vector3 playerDirection_{0, 0, 0};
    platform::Vector3 cameraOld_{0, 0, 0};
    float clampY_ = 0;
    bool isSnow_ = false;
    float footstepTime_ = 0;
};

}  // namespace qx::world
