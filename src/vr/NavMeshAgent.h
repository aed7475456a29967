#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace qx::vr {

class NavMesh;

// Walks its object over a navigation mesh towards a destination, turning to face where it goes.
// The route is worked out again when the destination has moved on or every `repathInterval`.
class NavMeshAgent : public platform::Component {
public:
    float speed = 3.5f;              // m/s
    float angularSpeed = 360;        // degrees per second
    float stoppingDistance = 0.5f;   // metres from the destination where it stops
    float baseOffset = 0;            // height of the object's origin above the mesh
    float repathInterval = 0.25f;    // seconds
    const NavMesh* navMesh = nullptr;

    void SetDestination(platform::Vector3 destination);
    platform::Vector3 destination() const { return destination_; }
    bool hasPath() const { return next_ < path_.size(); }
    const std::vector<platform::Vector3>& path() const { return path_; }
    // Onto the mesh at once (a fresh spawn); false when nothing is near.
    bool Warp(platform::Vector3 position);

    void Update() override;

private:
    void Repath();

    platform::Vector3 destination_{0, 0, 0};
    platform::Vector3 routedTo_{0, 0, 0};
    std::vector<platform::Vector3> path_;
    std::size_t next_ = 0;
    float sinceRoute_ = 0;
    bool wanted_ = false;
};

}  // namespace qx::vr
