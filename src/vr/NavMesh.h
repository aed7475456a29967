#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace qx::platform {
class GameObject;
}

namespace qx::vr {

// The walkable surface of a level, built from its solid geometry, and the shortest routes across
// it. Walls and anything too tall to step onto are cut out with a margin of the agent's radius,
// so a route goes round them rather than through.
class NavMesh {
public:
    struct Settings {
        float cellSize = 0.2f;     // metres of the voxel grid, across
        float cellHeight = 0.1f;   // and up
        float agentHeight = 1.8f;
        float agentRadius = 0.4f;
        float agentMaxClimb = 0.4f;
        float agentMaxSlope = 45;  // degrees
    };

    // Triangles in world space, three indices each.
    struct Geometry {
        std::vector<float> vertices;  // x, y, z per vertex
        std::vector<int> triangles;
        void AddBox(const platform::Vector3 corners[8]);
        bool empty() const { return triangles.empty(); }
    };

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null when nothing walkable came out of the geometry.
    static std::unique_ptr<NavMesh> Build(const Geometry& geometry, const Settings& settings);
    static std::unique_ptr<NavMesh> Build(const Geometry& geometry) { return Build(geometry, Settings{}); }
    // The solid boxes (static, not triggers) at or under root, in world space.
    static Geometry CollectBoxes(const platform::GameObject& root);

    // The corners of the shortest route from `from` to the reachable point nearest `to`, both ends
    // included; empty when `from` is off the mesh.
    std::vector<platform::Vector3> FindPath(platform::Vector3 from, platform::Vector3 to) const;
    // The nearest point of the mesh within `reach` metres, if there is one.
    bool SamplePosition(platform::Vector3 position, float reach, platform::Vector3& onMesh) const;
    int polygonCount() const;

private:
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qx::vr
