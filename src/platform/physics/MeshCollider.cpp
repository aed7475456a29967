/*
 * Builds Bullet shapes from a triangle list and answers lookups on the same triangles in the
 * object's local space. SetMesh filters the input and stores the bounds, and CreateShape then
 * places the vertices relative to the centre of those bounds, the point LocalCenter reports.
 * TextureCoordAt and IntersectLocal read the stored vertices without that shift or scale, so their
 * arguments must be in the unscaled local frame. Triangle numbers count within the filtered list.
 */
#include "platform/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/detail/WorldImpl.h"

namespace qx::platform {
namespace {

// The triangles a static mesh shape reads, kept alive by the shape itself.
struct MeshStorage {
    std::vector<float> positions;
    std::vector<int> indices;
    // Holds raw pointers into both vectors, so it is declared after them: members are built in
    // declaration order, and the vectors must not be resized afterwards.
    btTriangleIndexVertexArray array;

    MeshStorage(std::vector<float> p, std::vector<int> i)
        : positions(std::move(p)),
          indices(std::move(i)),
          array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                static_cast<int>(positions.size() / 3), positions.data(), 3 * sizeof(float)) {}
};

// The storage base comes first because Bullet's constructor already walks the triangles to build
// its tree. Bases are destroyed in reverse, so the arrays also outlive the shape.
class OwnedTriangleShape final : private MeshStorage, public btBvhTriangleMeshShape {
public:
    OwnedTriangleShape(std::vector<float> positions, std::vector<int> indices)
        : MeshStorage(std::move(positions), std::move(indices)), btBvhTriangleMeshShape(&array, true) {}
};

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> triangles, std::vector<Vector2> uv) {
    const std::size_t count = vertices.size();
    std::vector<std::uint32_t> kept;
    kept.reserve(triangles.size());
    std::size_t dropped = 0;
    // One or two leftover indices are ignored: 7 indices give triangles at 0 and 3, and index 6 is
    // unused. Dropping a triangle renumbers those after it, so if the second of three is bad, the
    // third becomes triangle 1.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (triangles[i] < count && triangles[i + 1] < count && triangles[i + 2] < count) {
            kept.insert(kept.end(), triangles.begin() + static_cast<std::ptrdiff_t>(i),
                        triangles.begin() + static_cast<std::ptrdiff_t>(i + 3));
        } else {
            ++dropped;
        }
    }
    if (dropped > 0 || triangles.size() % 3 != 0) {
        Log::Error("MeshCollider on '" + name() + "': " + std::to_string(dropped) +
                   " triangles name vertices that do not exist and were left out");
    }
    vertices_ = std::move(vertices);
    triangles_ = std::move(kept);
    // Compares with the count taken before the move, as the parameter no longer holds the
    // vertices.
    uv_ = uv.size() == count ? std::move(uv) : std::vector<Vector2>();
    localBounds_ = Bounds();
    if (!vertices_.empty()) {
        Vector3 lo = vertices_[0], hi = vertices_[0];
        for (const Vector3& v : vertices_) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        localBounds_ = Bounds::FromMinMax(lo, hi);
    }
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

Vector3 MeshCollider::LocalCenter() const { return localBounds_.center; }

btCollisionShape* MeshCollider::CreateShape(Vector3 scale) const {
    if (vertices_.empty()) return nullptr;
    const Vector3 centre = localBounds_.center;
    // Bullet's tree-based mesh is meant for static objects and has a surface but no inside, so
    // bodies and triggers get a solid hull. So does a bare point set without triangles.
    if (convex_ || partOfBody() || isTrigger() || triangles_.empty()) {
        auto* hull = new btConvexHullShape();
        // Passing false puts off the bounding box, which is worked out once after the last point.
        for (const Vector3& v : vertices_) hull->addPoint(detail::ToBt((v - centre) * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        Vector3 extent = glm::abs(localBounds_.size() * scale);
        float smallest = std::min({extent.x, extent.y, extent.z});
        // A tenth of the thinnest side, within limits: 0.05 thick gives 0.005, 1 thick is capped
        // at 0.01, and a flat mesh gets 0.0001.
        hull->setMargin(std::clamp(smallest * 0.1f, 1e-4f, 0.01f));
        return hull;
    }
    std::vector<float> positions;
    positions.reserve(vertices_.size() * 3);
    for (const Vector3& v : vertices_) {
        Vector3 p = (v - centre) * scale;
        positions.insert(positions.end(), {p.x, p.y, p.z});
    }
    std::vector<int> indices(triangles_.begin(), triangles_.end());
    return new OwnedTriangleShape(std::move(positions), std::move(indices));
}

// The volume of the scaled bounding box, not of the mesh itself; abs keeps it positive under a
// mirroring scale.
float MeshCollider::Volume(Vector3 scale) const {
    Vector3 s = glm::abs(localBounds_.size() * scale);
    return s.x * s.y * s.z;
}

bool MeshCollider::TextureCoordAt(int triangle, Vector3 localPoint, Vector2& uv) const {
    // The sign is tested before the cast, since a negative number would turn into a huge index. A
    // non-empty uv_ has one entry per vertex, so the lookups below stay in range.
    if (uv_.empty() || triangle < 0 || static_cast<std::size_t>(triangle) * 3 + 2 >= triangles_.size()) return false;
    const std::size_t base = static_cast<std::size_t>(triangle) * 3;
    const std::uint32_t i0 = triangles_[base], i1 = triangles_[base + 1], i2 = triangles_[base + 2];
    const Vector3 a = vertices_[i0], b = vertices_[i1], c = vertices_[i2];
    // Barycentric weights of the point projected onto the triangle's plane.
    const Vector3 e0 = b - a, e1 = c - a, p = localPoint - a;
    const float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
    const float d20 = glm::dot(p, e0), d21 = glm::dot(p, e1);
    const float denominator = d00 * d11 - d01 * d01;
    // The denominator is the square of twice the triangle's area, so a sliver or a point has no
    // usable weights.
    if (std::fabs(denominator) < 1e-20f) return false;
    const float v = (d11 * d20 - d01 * d21) / denominator;
    const float w = (d00 * d21 - d01 * d20) / denominator;
    // With a (0,0,0), b (1,0,0), c (0,1,0) and the point (0.25,0.5,0), v is 0.25, w is 0.5 and u
    // is 0.25. Weights are not clamped, so a point outside the triangle extrapolates.
    const float u = 1.0f - v - w;
    uv = uv_[i0] * u + uv_[i1] * v + uv_[i2] * w;
    return true;
}

// Tests every triangle in turn, so the cost grows with the mesh. Both outputs keep their old
// values on a miss.
bool MeshCollider::IntersectLocal(Vector3 origin, Vector3 direction, int& triangle, float& distance) const {
    bool found = false;
    float best = INFINITY;
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const Vector3 a = vertices_[triangles_[t]], b = vertices_[triangles_[t + 1]], c = vertices_[triangles_[t + 2]];
        const Vector3 e1 = b - a, e2 = c - a;
        const Vector3 h = glm::cross(direction, e2);
        const float det = glm::dot(e1, h);
        // Near zero the ray runs parallel to the triangle or the triangle has no area. The
        // absolute value lets hits from either side count.
        if (std::fabs(det) < 1e-12f) continue;
        const float inv = 1.0f / det;
        const Vector3 s = origin - a;
        const float u = glm::dot(s, h) * inv;
        if (u < 0 || u > 1) continue;
        const Vector3 q = glm::cross(s, e1);
        const float v = glm::dot(direction, q) * inv;
        if (v < 0 || u + v > 1) continue;
        const float d = glm::dot(e2, q) * inv;
        // d is a multiple of direction's length: with a direction of length 2, d = 3 lies 6 units
        // away. The strict comparison keeps the earlier triangle on a tie, as on a shared edge.
        if (d >= 0 && d < best) {
            best = d;
            triangle = static_cast<int>(t / 3);
            found = true;
        }
    }
    if (found) distance = best;
    return found;
}

}  // namespace qx::platform
