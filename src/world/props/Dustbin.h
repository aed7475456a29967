#pragma once

#include <unordered_map>

#include "platform/scene/Component.h"

namespace qx::platform {
class Rigidbody;
}

namespace qx::world {

// A bin with a lid: whatever lies inside when the lid shuts after being open is gone (a seat
// someone sits on stays). A player who jumps in is put back outside five seconds later, except in
// a hardcore room.
class Dustbin : public platform::Component {
public:
    static constexpr const char* kThrownAwayAchievement = "achievement_thrown_away";
    static constexpr const char* kEscapedAchievement = "achievement_escaped_the_bin";
    static inline const platform::Vector3 kReturnPoint{-5.26f, -2.75f, 2.91f};

    platform::Ref<platform::Transform> cover;  // the lid
    bool detecting = false;  // the lid has been open since the last emptying

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void Update() override;

    // How many colliders of the body are inside; 0 when it is not.
    int RubbishCount(const platform::Rigidbody& body) const;

private:
    bool IsCover(const platform::Collider& collider) const;
    void Empty();
    platform::Sequence ReturnPlayer(platform::Ref<platform::Transform> player);

    std::unordered_map<platform::Rigidbody*, int> rubbish_;
    std::unordered_map<platform::Rigidbody*, platform::Ref<platform::Rigidbody>> alive_;
};

}  // namespace qx::world
