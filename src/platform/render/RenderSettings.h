#pragma once

#include "platform/core/Math.h"

namespace qx::platform {

enum class AmbientMode { Flat, Trilight };

// The light every surface gets without a light source, and the fog, for the current engine's
// world. Trilight blends sky (facing up), equator (sideways) and ground (facing down) colours;
// Flat uses the sky colour alone.
struct RenderSettings {
    AmbientMode ambientMode = AmbientMode::Trilight;
    Color ambientSkyColor{0.45f, 0.47f, 0.52f, 1};
    Color ambientEquatorColor{0.32f, 0.32f, 0.33f, 1};
    Color ambientGroundColor{0.16f, 0.15f, 0.14f, 1};
    float ambientIntensity = 1.0f;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;  // exponential-squared fog, per metre

    Color ambientLight() const { return ambientSkyColor; }
    void SetAmbientLight(const Color& c) { ambientSkyColor = c; }

    // The current engine's settings.
    static RenderSettings& Current();
};

}  // namespace qx::platform
