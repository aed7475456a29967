#pragma once

#include <memory>

#include "world/Item.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class Rigidbody;
}  // namespace qx::platform

namespace qx::world {

// Anything that hangs on a wall: it fixes itself when it newly arrives at a wall, and a hammer
// knocks it free.
class Hook : public Item {
public:
    float detectInterval = 0.5f;  // seconds between wall checks
    float detectDistance = 0.5f;  // metres
    platform::Vector3 hookOffset{0, 0, 0};
    std::shared_ptr<platform::AudioClip> fixSound;
    std::shared_ptr<platform::AudioClip> releaseSound;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::AudioSource> source;

    bool Hooked() const { return hooked_; }
    // Kinematic exactly while hooked.
    void SetHooked(bool hooked);
    void Fix();
    void Release();
    bool IsWall() const;
    void ShowTip();

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void ToData(nlohmann::ordered_json& data) override;
    void FromData(const nlohmann::ordered_json& data) override;

private:
    float time_ = 0;
    bool lastWall_ = false;
    bool hooked_ = false;
};

}  // namespace qx::world
