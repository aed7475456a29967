#pragma once

#include <cstdint>
#include <vector>

namespace qx::platform {

// Textures, meshes and render targets carry an id that a drawing back end keys its uploads by.
// When one is destroyed its id is queued here so the back end can free what it uploaded on its
// next frame; nothing is queued while no such back end listens (headless runs).
class GpuResources {
public:
    static std::uint64_t NewId();
    static void Freed(std::uint64_t id);
    static void SetListening(bool listening);
    // Moves the queued ids into out (which keeps its capacity between frames).
    static void TakeFreed(std::vector<std::uint64_t>& out);
};

}  // namespace qx::platform
