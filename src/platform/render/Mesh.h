#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace qx::platform {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// Triangles in the object's space. A triangle's corners run clockwise seen from its front (the
// side its normals face), in the world's left-handed frame. Several index lists (sub-meshes) let
// one renderer draw parts of a mesh with different materials. Copies get an id of their own.
class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color32>& colors() const { return colors_; }
    // Sub-mesh 0 (every index when there is one sub-mesh).
    const std::vector<std::uint32_t>& triangles() const { return subMeshes_.front(); }
    const std::vector<std::uint32_t>& GetTriangles(int subMesh) const;
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Setting vertices recomputes the bounds. Normals, uv and colors are used only when they have
    // one entry per vertex.
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color32> colors);
    // Indices at or beyond the vertex count are refused (the list is left unchanged, and logged).
    void SetTriangles(std::vector<std::uint32_t> triangles, int subMesh = 0);
    void SetSubMeshCount(int count);
    void Clear();

    // Face normals averaged at each vertex, weighted by the faces' areas.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    std::uint64_t meshId() const { return id_; }
    // Counts every change, so the back end uploads again.
    std::uint64_t version() const { return version_; }

    // Builders of the primitive shapes, centred on the origin: a unit cube, a sphere of diameter 1,
    // a cylinder and a capsule of diameter 1 and height 2 along Y, a 10 × 10 plane facing up
    // (+Y), and a unit quad facing back (−Z, towards a camera that looks along +Z).
    static std::shared_ptr<Mesh> CreateBox(Vector3 size = Vec3::one);
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int longitude = 24, int latitude = 16);
    static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static std::shared_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 6);
    static std::shared_ptr<Mesh> CreatePlane(Vector2 size = {10, 10}, int subdivisions = 10);
    static std::shared_ptr<Mesh> CreateQuad(Vector2 size = {1, 1});
    // One shared mesh of each primitive shape (never change it: copy it).
    static std::shared_ptr<Mesh> GetPrimitive(PrimitiveType type);

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color32> colors_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    Bounds bounds_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace qx::platform
