#pragma once

namespace qx::platform::gl {

// The renderer's GLSL 3.30 programs.
namespace shaders {
constexpr int kMaxLights = 8;

// Meshes, lines and particles: lit or unlit by uniform, emission, the main light's soft shadow,
// fog, and the procedural particle sprites.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
// Depth from the main shadow-casting light.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// A full-view gradient from the ambient ground colour to the sky colour.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Flat quads of the 2D batch.
extern const char* const kBatchVertex;
extern const char* const kBatchFragment;
}  // namespace shaders

}  // namespace qx::platform::gl
