#pragma once

namespace qx::content {

// Templates the hardware makes at run time.
inline constexpr const char* kSmokeEffect = "Effects/Smoke";          // a burnt processor
inline constexpr const char* kSparksEffect = "Effects/Sparks";        // an overloaded supply
inline constexpr const char* kExplosionEffect = "Effects/Explosion";  // an exploding board

// Registers those, the slot hint box ("Hint") and the stand-in system screen ("Systems/TestSystem").
void RegisterHardwareResources();

}  // namespace qx::content
