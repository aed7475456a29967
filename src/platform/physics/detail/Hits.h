#pragma once

#include "platform/core/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace qx::platform::detail {

// Fills the mesh fields of a hit on a mesh collider: the triangle (the one Bullet named, when it
// hit the exact triangles, else the one the ray crosses) and its texture coordinate.
void FillMeshHit(RaycastHit& hit, const Ray& ray, int bulletTriangle);

}  // namespace qx::platform::detail
