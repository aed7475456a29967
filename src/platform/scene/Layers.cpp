/*
 * Keeps one process-wide table of layer names and translates between names, indices and bit masks.
 * Layers reads and writes the table by index, while LayerMask searches it by name and builds masks
 * from the results.
 */
#include "platform/scene/Layers.h"

#include <array>

namespace qx::platform {
namespace {

std::array<std::string, Layers::kCount>& Names() {
    // Filled on first use, so it is ready even for callers that run during static initialisation.
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[Layers::kDefault] = "Default";
        n[Layers::kIgnoreRaycast] = "Ignore Raycast";
        n[Layers::kUI] = "UI";
        n[Layers::kFitted] = "Fitted";
        return n;
    }();
    return names;
}

}  // namespace

const std::string& Layers::Name(int layer) {
    // Static because the function returns a reference.
    static const std::string kNone;
    if (layer < 0 || layer >= kCount) return kNone;
    return Names()[static_cast<std::size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return;
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < Layers::kCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return Layers::Name(layer); }

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // "Default" and "UI" give bits 0 and 5, so the mask is 1 | 32 = 33. The unsigned 1 keeps
        // the shift valid for layer 31.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace qx::platform
