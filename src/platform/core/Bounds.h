/*
 * Keeps a box as its center and half size, and derives the corners from these on demand. Growing
 * the box goes through the corners and back, while the overlap tests compare center distances with
 * extents.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Ray.h"

namespace qx::platform {

// An axis-aligned box in world space.
struct Bounds {
    // A default box is the single point at the origin, so encapsulating (5,5,5) in it gives a box
    // from 0 to 5.
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half the size

    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }

    void Encapsulate(Vector3 p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
    // The amount is added to the full size, so each face moves by half of it.
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }

    bool Contains(Vector3 p) const {
        Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& b) const {
        Vector3 d = glm::abs(b.center - center);
        Vector3 e = b.extents + extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    // The distance along the ray to the box's surface (0 when it starts inside), or false.
    bool IntersectRay(const Ray& ray, float& distance) const {
        // Narrows the range of t in which the ray is inside all three slabs. Distances are in
        // lengths of ray.direction.
        float tMin = 0, tMax = INFINITY;
        const Vector3 lo = min(), hi = max();
        for (int axis = 0; axis < 3; ++axis) {
            const float o = ray.origin[axis], d = ray.direction[axis];
            // A ray parallel to the slab can't be divided by d; it misses unless it starts between
            // the faces.
            if (std::fabs(d) < 1e-12f) {
                if (o < lo[axis] || o > hi[axis]) return false;
                continue;
            }
            float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
            if (t1 > t2) std::swap(t1, t2);
            tMin = std::max(tMin, t1);
            tMax = std::min(tMax, t2);
            if (tMin > tMax) return false;
        }
        distance = tMin;
        return true;
    }
    // The box around this one after a transform (world matrix of a mesh).
    Bounds Transformed(const Matrix4& m) const {
        Vector3 c = Vector3(m * Vector4(center, 1.0f));
        Vector3 e{0, 0, 0};
        // Summing the absolute scaled columns gives the half size that holds the box under any
        // rotation. Translation affects only the center.
        for (int col = 0; col < 3; ++col) {
            Vector3 axis = Vector3(m[col]) * extents[col];
            e += glm::abs(axis);
        }
        Bounds out;
        out.center = c;
        out.extents = e;
        return out;
    }
};

}  // namespace qx::platform
