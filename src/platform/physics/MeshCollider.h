#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace qx::platform {

// A triangle mesh in the object's frame. Static, it collides as the exact triangles; on a body
// (or with convex set) it collides as the convex hull of its vertices. With texture coordinates
// (one per vertex) ray hits report the coordinate at the hit point.
class MeshCollider : public Collider {
public:
    // Three indices per triangle. Triangles with an index past the vertex list are dropped (and
    // logged); texture coordinates are kept only with one per vertex.
    void SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> triangles, std::vector<Vector2> uv = {});
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    const std::vector<Vector2>& uv() const { return uv_; }

    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    // The texture coordinate at a point of triangle `triangle`, both in the object's local space;
    // false without texture coordinates or for a bad index.
    bool TextureCoordAt(int triangle, Vector3 localPoint, Vector2& uv) const;
    // The nearest triangle that a ray in the object's local space crosses: its index and the
    // distance along the ray (in local units).
    bool IntersectLocal(Vector3 origin, Vector3 direction, int& triangle, float& distance) const;

protected:
    Vector3 LocalCenter() const override;
    btCollisionShape* CreateShape(Vector3 scale) const override;
    float Volume(Vector3 scale) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<std::uint32_t> triangles_;
    std::vector<Vector2> uv_;
    Bounds localBounds_;
    bool convex_ = false;
};

}  // namespace qx::platform
