/*
 * Holds a mesh's vertex arrays and its index lists, and tracks when they change. Setters replace a
 * whole array and raise the version, while the id stays with the object for life and is reported
 * to GpuResources when it dies. Set the vertices and the sub-mesh count before the triangles,
 * because SetTriangles checks against both.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/GpuResources.h"

namespace qx::platform {

// Starts with one empty sub-mesh. There is never less than one, which triangles() and the clamp in
// GetTriangles rely on.
Mesh::Mesh() : subMeshes_(1), id_(GpuResources::NewId()) {}

Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      colors_(other.colors_),
      subMeshes_(other.subMeshes_),
      bounds_(other.bounds_),
      id_(GpuResources::NewId()) {}

// Unlike the copy constructor, assignment keeps this mesh's id and raises its version: the same
// object with new contents.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    uv_ = other.uv_;
    colors_ = other.colors_;
    subMeshes_ = other.subMeshes_;
    bounds_ = other.bounds_;
    ++version_;
    return *this;
}

Mesh::~Mesh() { GpuResources::Freed(id_); }

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // Out of range picks the nearest list: with two sub-meshes, 5 gives the last and -1 the first.
    return subMeshes_[static_cast<std::size_t>(std::clamp(subMesh, 0, subMeshCount() - 1))];
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
    ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    ++version_;
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetColors(std::vector<Color32> colors) {
    colors_ = std::move(colors);
    ++version_;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::Error("Mesh.SetTriangles: sub-mesh " + std::to_string(subMesh) + " out of range; call SetSubMeshCount first");
        return;
    }
    const auto count = static_cast<std::uint32_t>(vertices_.size());
    // An empty list passes both tests and so empties the sub-mesh.
    if (triangles.size() % 3 != 0 ||
        std::any_of(triangles.begin(), triangles.end(), [count](std::uint32_t i) { return i >= count; })) {
        Log::Error("Mesh.SetTriangles: the index list must come in threes and name existing vertices");
        return;
    }
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    ++version_;
}

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<std::size_t>(std::max(count, 1)));
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
    ++version_;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(vertices_.size(), Vector3(0, 0, 0));
    for (const auto& indices : subMeshes_) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3& a = vertices_[indices[i]];
            const Vector3& b = vertices_[indices[i + 1]];
            const Vector3& c = vertices_[indices[i + 2]];
            // Clockwise from the front in a left-handed frame: this cross product faces out.
            Vector3 n = glm::cross(b - a, c - a);
            // The cross product is left at its full length, twice the triangle's area, which gives
            // the weighting: area 2 adds a vector of length 4, area 0.5 one of length 1. Only
            // triangles that share a vertex index are blended, so duplicated corners keep hard
            // edges.
            for (std::size_t k = 0; k < 3; ++k) normals[indices[i + k]] += n;
        }
    }
    for (Vector3& n : normals) {
        float len = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, has a zero sum; it gets
        // straight up instead of a division by zero.
        n = len > 0 ? n / len : Vector3(0, 1, 0);
    }
    normals_ = std::move(normals);
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real vertex, not zero, so a mesh far from the origin does not get bounds
    // stretched to reach it.
    Vector3 lo = vertices_.front(), hi = vertices_.front();
    for (const Vector3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

}  // namespace qx::platform
