#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qx::platform {

// The 32 layers an object can be on (GameObject::layer). Physics filters collisions and queries
// by layer, cameras cull by it. The names are the project's, shared by every scene.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    static constexpr int kFitted = 8;  // parts held by a slot

    // "" for an unnamed layer or an index outside 0..31.
    static const std::string& Name(int layer);
    // The game names its own layers (such as "Cross") when it starts; out-of-range indices are ignored.
    static void SetName(int layer, std::string name);
};

// A set of layers, one bit per layer.
struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}  // NOLINT: masks are written as plain numbers
    constexpr operator std::uint32_t() const { return value; }  // NOLINT
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < Layers::kCount && (value >> layer) & 1u; }

    static constexpr std::uint32_t kNothing = 0;
    static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;

    // The layer index of a name, or -1.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace qx::platform
