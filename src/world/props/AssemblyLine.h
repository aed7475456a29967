#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class Material;
class Template;
}  // namespace qx::platform

namespace qx::world {

class ConveyorBelt;

// The line that makes cases: the belts start, run for moveDuration at the speed of the curve,
// stop, and a new case appears; round and round. A case reaching the end (this object's trigger)
// lights its power button and is gone a second later.
class AssemblyLine : public platform::Component {
public:
    float moveDuration = 2;
    // Speed over the run's progress 0..1 as (t, speed) keys joined by straight lines; none: 1.
    std::vector<platform::Vector2> speedCurve;
    const platform::Template* product = nullptr;
    platform::Ref<platform::Transform> productParent;
    std::shared_ptr<platform::Material> conveyor;  // the belt's scrolling picture
    platform::Ref<ConveyorBelt> conveyor2;
    platform::Vector3 moveDir{-3, 0, 0};           // the belt's carry at speed 1

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    float Speed(float t) const;

private:
    platform::Sequence Run();
    void SetBelts(bool on);

    float scroll_ = 0;
};

}  // namespace qx::world
