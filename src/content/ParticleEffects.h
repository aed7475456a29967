#pragma once

#include "platform/core/Math.h"

namespace qx::platform {
class ParticleSystem;
}

namespace qx::content {

// The game's few particle looks, set up on a particle system (its modules and material). Each
// emits along or around its object as noted; the caller places the object and plays it.
namespace ParticleEffects {
// Grey puffs drifting up and spreading (an air conditioner's exhaust, a broken part).
void Smoke(platform::ParticleSystem& ps);
// A short burst of bright streaks thrown out and falling (a short circuit, a hammer blow).
void Sparks(platform::ParticleSystem& ps);
// Flakes falling slowly over a box of `area` metres centred on the object, wandering as they go.
void Snow(platform::ParticleSystem& ps, platform::Vector3 area = {4, 0.1f, 4});
// Faint wisps rising from a hot drink or a cooler.
void Vapour(platform::ParticleSystem& ps);
// A ring swelling to `radius` metres once a second and fading: a wireless signal going out.
void SignalSphere(platform::ParticleSystem& ps, float radius = 0.7f);
}  // namespace ParticleEffects

}  // namespace qx::content
