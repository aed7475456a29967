/*
 * Moves its object along a route over the navigation mesh towards the last destination set.
 * SetDestination merely records the goal; Update decides when to plan again through Repath, then
 * walks the corners and turns. The mesh works at ground level, so baseOffset is subtracted before
 * queries and added back when the position is set.
 */
#include "vr/NavMeshAgent.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "vr/NavMesh.h"

namespace qx::vr {

using namespace qx::platform;

namespace {
constexpr float kMovedEnough = 0.5f;  // metres the destination moves before a new route
}

void NavMeshAgent::SetDestination(Vector3 destination) {
    destination_ = destination;
    wanted_ = true;
}

bool NavMeshAgent::Warp(Vector3 position) {
    Vector3 onMesh;
    if (!navMesh || !navMesh->SamplePosition(position, 2, onMesh)) return false;
    transform().SetPosition(onMesh + Vector3(0, baseOffset, 0));
    // The old route started elsewhere, so it is dropped; the destination stays.
    path_.clear();
    next_ = 0;
    return true;
}

void NavMeshAgent::Repath() {
    sinceRoute_ = 0;
    routedTo_ = destination_;
    path_.clear();
    next_ = 0;
    if (!navMesh) return;
    path_ = navMesh->FindPath(transform().position() - Vector3(0, baseOffset, 0), destination_);
    next_ = path_.empty() ? 0 : 1;  // the first corner is where it stands
}

void NavMeshAgent::Update() {
    if (!wanted_ || !navMesh) return;
    const float dt = Time::deltaTime();
    sinceRoute_ += dt;
    if (!hasPath() || sinceRoute_ >= repathInterval || glm::distance(routedTo_, destination_) > kMovedEnough) Repath();
    Vector3 at = transform().position() - Vector3(0, baseOffset, 0);
    // Measured on the ground plane, so a difference in height does not keep it walking.
    if (glm::distance(Vector3(at.x, 0, at.z), Vector3(destination_.x, 0, destination_.z)) <= stoppingDistance) return;
    float step = speed * dt;
    Vector3 heading(0, 0, 0);
    // Spends the frame's distance across corners: with 0.5 m to go and a corner 0.2 m away, it
    // reaches the corner and uses 0.3 m on the next leg.
    while (hasPath() && step > 0) {
        Vector3 to = path_[next_] - at;
        float length = glm::length(to);
        if (length <= step) {
            at = path_[next_++];
            step -= length;
            // A corner it already stands on gives no usable direction.
            if (length > 1e-4f) heading = to;
        } else {
            at += to * (step / length);
            heading = to;
            step = 0;
        }
    }
    transform().SetPosition(at + Vector3(0, baseOffset, 0));
    heading.y = 0;
    if (glm::length(heading) > 1e-4f) {
        Quaternion want = LookRotation(glm::normalize(heading));
        const float angle = Angle(transform().rotation(), want);
        // The share of the turn allowed this frame: 30 out of 90 degrees gives a third. The first
        // case also avoids dividing by a zero angle.
        const float t = angle <= angularSpeed * dt ? 1.0f : angularSpeed * dt / angle;
        transform().SetRotation(Slerp(transform().rotation(), want, t));
    }
}

}  // namespace qx::vr
