/*
 * Stores the line's points and computes the world-space box around them; an index out of range
 * reads as the origin and is ignored on writing.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/scene/Transform.h"

namespace qx::platform {

// Growing adds points at the origin, shrinking drops them from the end, and a negative count
// empties the line.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(count, 0)), Vector3(0, 0, 0)); }

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {0, 0, 0};
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Bounds(transform().position(), Vector3(0, 0, 0));
    Vector3 lo = WorldPosition(0), hi = lo;
    for (int i = 1; i < positionCount(); ++i) {
        const Vector3 p = WorldPosition(i);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Bounds b = Bounds::FromMinMax(lo, hi);
    // The points have no thickness of their own, so the box grows by the larger end width.
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

}  // namespace qx::platform
