/*
 * Gathers the state and working methods behind GlRenderer, so that the frame, shadow and stream
 * code act on one Impl. Meshes are described as DrawItem records in the opaque or blended list,
 * while lines and particles are gathered as StreamVertex records that share the mesh vertex
 * layout. The camera vectors, chosen lights and shadow values are shared members, so a method that
 * reads them depends on an earlier step having set them for the current camera.
 */
#pragma once

// Shared by the renderer's source files only.

#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "platform/render/gl/GlBatch2D.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlShaders.h"

namespace qx::platform {
class Camera;
class Light;
class LineRenderer;
class Material;
class Mesh;
class ParticleSystem;
class RenderTexture;
class Renderer;
class RenderWorld;
}  // namespace qx::platform

namespace qx::platform::gl {

// Holds uniform locations, not values. GL reports -1 for a name that the linked program does not
// use, and glUniform calls ignore that location.
struct SurfaceUniforms {
    int model, normalMatrix, viewProjection, shadowMatrix, mainTexST;
    int color, mainTex, hasTexture, emission, lit, look, gloss;
    int ambientSky, ambientEquator, ambientGround;
    int lightCount, lightPosition, lightColor, lightSpot;
    int shadowLight, shadowMap, shadowStrength, shadowTexel;
    int cameraPosition, fog;
};

// The pointers own nothing, so the renderer, mesh and material must outlive the list that holds
// the item.
struct DrawItem {
    Renderer* renderer;
    const Mesh* mesh;
    const Material* material;
    int subMesh;
    int queue;
    float distance;  // from the camera, for blended items
};

// Field order must match the offsets in GlResources::SetVertexLayout: position at 0, normal at 12,
// UV at 24 and colour at 32, 36 bytes in all.
struct StreamVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    std::uint8_t r, g, b, a;
};
// Checks the size only: two swapped fields would still pass and feed the wrong attributes.
static_assert(sizeof(StreamVertex) == GlResources::kVertexBytes);

struct GlRenderer::Impl {
    explicit Impl() : batch(resources) {}
    bool Init(std::string& error);
    ~Impl();

    // Frame
    void EnsureScreen();
    void DrawCamera(RenderWorld& world, Camera& camera, bool gatherVisibility);
    void ChooseLights(RenderWorld& world, const Camera& camera);
    void SetCameraUniforms(RenderWorld& world, const Matrix4& viewProjection);
    void Collect(RenderWorld& world, const Camera& camera, const Matrix4& viewProjection, bool gatherVisibility);
    void DrawItems(const std::vector<DrawItem>& items, const Camera& camera, bool blended);
    void DrawMesh(const DrawItem& item);
    void BindMaterial(const Material& material, bool forceUnlit);
    void DrawSky(RenderWorld& world, const Matrix4& viewProjection);
    void RunPasses(RenderWorld& world, Camera* camera, int width, int height);

    // Shadows (GlShadows.cpp)
    void RenderShadowMap(RenderWorld& world, const Camera& camera);

    // Lines and particles (GlStreams.cpp)
    void DrawLine(const LineRenderer& line, const Camera& camera);
    void DrawParticles(const ParticleSystem& particles, const Camera& camera);
    void FlushStream();

    // Must stay declared before batch, which is constructed from it; members are also destroyed in
    // reverse, so batch goes first.
    GlResources resources;
    GlBatch2D batch;
    GlProgram surface, depth, sky;
    SurfaceUniforms u{};
    int uDepthMvp = -1, uSkyInverse = -1, uSkySky = -1, uSkyHorizon = -1, uSkyGround = -1;
    unsigned skyVao = 0;

    // The destructor of GlResources walks its own maps only, so it does not delete the GL names
    // held here.
    GlTarget screen;  // the frame's picture (no RenderTexture behind it)

    static constexpr int kShadowSize = 1024;
    unsigned shadowFbo = 0, shadowTexture = 0;
    Matrix4 shadowMatrix{1.0f};
    int shadowLight = -1;  // index among the chosen lights
    float shadowStrength = 0;
    // A spot or point light's map does not depend on the camera: drawn once a frame.
    const Light* shadowDrawnFor = nullptr;
    std::uint64_t shadowFrame = 0, frame = 0;

    // Sized by the shader's limit, so lightCount must never exceed kMaxLights.
    std::array<const Light*, shaders::kMaxLights> lights{};
    int lightCount = 0;
    std::vector<const Light*> lightScratch;

    std::vector<DrawItem> opaque, blended;
    std::vector<StreamVertex> stream;
    unsigned streamVao = 0, streamVbo = 0, streamIbo = 0;
    // At four corners a quad this comes to 65,536 vertices, or 2,359,296 bytes of StreamVertex.
    static constexpr std::size_t kStreamQuads = 16384;

    const Material* boundMaterial = nullptr;
    // GL leaves the result undefined when a shader reads the texture attached to the framebuffer
    // being drawn.
    const RenderTexture* drawingInto = nullptr;  // the camera's target, never sampled while drawn
    bool boundUnlit = false;
    Vector3 cameraForward{0, 0, 1}, cameraPosition{0, 0, 0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
    int drawCalls = 0;
    int triangles = 0;
    std::vector<std::uint8_t> readback;
};

}  // namespace qx::platform::gl
