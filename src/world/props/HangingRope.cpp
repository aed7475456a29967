/*
 * Each frame, reads two end transforms, lays a parabola of points between them and hands those to
 * a line renderer.
 */
#include "world/props/HangingRope.h"

#include <algorithm>

#include "platform/render/LineRenderer.h"
#include "platform/scene/Transform.h"

namespace qx::world {

using namespace platform;

void HangingRope::Points(Vector3 a, Vector3 b, float length, std::vector<Vector3>& out) {
    const std::size_t n = out.size();
    if (n < 2) return;
    // The curve drops a quarter of sag at its middle: length 2 over a gap of 1 gives sag 2 and a
    // drop of 0.5, while a gap of 2 or more gives a straight line.
    const float sag = 2 * (length - std::min(length, glm::length(b - a)));
    out.front() = a;
    out.back() = b;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        out[i] = glm::mix(a, b, t) - Vector3(0, sag * t * (1 - t), 0);
    }
}

void HangingRope::Update() {
    if (!pointA || !pointB || !line || pointCount < 2) return;
    points_.resize(static_cast<std::size_t>(pointCount));
    Points(pointA->position(), pointB->position(), ropeLength, points_);
    line->SetPositionCount(pointCount);
    for (int i = 0; i < pointCount; ++i) line->SetPosition(i, points_[static_cast<std::size_t>(i)]);
}

}  // namespace qx::world
