#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qx::platform {
class Mesh;
class RenderTexture;
class Texture;
}  // namespace qx::platform

namespace qx::platform::gl {

struct GlMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    struct Range {
        std::uint32_t first;
        std::uint32_t count;
    };
    std::vector<Range> subMeshes;
};

struct GlTarget {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// What the renderer has put on the graphics card, keyed by the objects' ids: meshes and pictures
// are uploaded again when their version changes and freed when the object is destroyed.
class GlResources {
public:
    GlResources();
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // Null for a mesh without triangles.
    const GlMesh* Upload(const Mesh& mesh);
    // The texture name to sample (a render target's colour); 0 for none.
    unsigned Bind(const Texture* texture);
    GlTarget& Target(RenderTexture& target);
    void ReleaseTarget(std::uint64_t id);
    // Frees what belonged to destroyed objects.
    void FreeReleased();

    // Stream geometry (lines, particles) shares the mesh vertex layout.
    static constexpr int kVertexBytes = 36;
    static void SetVertexLayout();

private:
    struct Picture {
        unsigned name = 0;
        std::uint64_t version = 0;
    };
    void Delete(std::uint64_t id);

    std::unordered_map<std::uint64_t, GlMesh> meshes_;
    std::unordered_map<std::uint64_t, Picture> pictures_;
    std::unordered_map<std::uint64_t, GlTarget> targets_;
    std::vector<std::uint8_t> scratch_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint64_t> freed_;
};

}  // namespace qx::platform::gl
