/*
 * Turns a caller's particle system into one of a few ready-made looks by overwriting its settings
 * in place. An effect function first creates a Restart, which stops and clears the system, then
 * calls Common for the shared base, then assigns its own values. The Restart goes out of scope
 * after the last assignment and starts the system again if it was playing. A setting that a look
 * does not assign keeps whatever value the system had before.
 */
#include "content/ParticleEffects.h"

#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

namespace qx::content {

using namespace qx::platform;

namespace {
// Rising effects use a sphere and a slight upward pull rather than a cone, so they need no
// particular turn of the caller's object.
void Common(ParticleSystem& ps, const char* shader) {
    // Looks call this before their own settings, because it resets values that some of them
    // replace: Sparks and SignalSphere assign new bursts, and SignalSphere changes the simulation
    // space.
    ps.SetSharedMaterial(Material::Create(shader));
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.emission.bursts.clear();
}

// A system that already plays (it plays when it is added) starts again with its new settings.
struct Restart {
    ParticleSystem& ps;
    bool playing;
    // The playing state is read in the initialiser list, before the body stops the system; read
    // afterwards, it would no longer tell whether to resume.
    explicit Restart(ParticleSystem& p) : ps(p), playing(p.isPlaying()) { ps.Stop(ParticleSystemStopBehavior::StopEmittingAndClear); }
    ~Restart() {
        // A system that was not playing stays stopped, with its old particles cleared.
        if (playing) ps.Play();
    }
};
}  // namespace

namespace ParticleEffects {

void Smoke(ParticleSystem& ps) {
    Restart restart(ps);
    Common(ps, "Particles");
    ps.main.startLifetime = FloatRange(2.5f, 4.0f);
    ps.main.startSpeed = FloatRange(0.1f, 0.3f);
    ps.main.startSize = FloatRange(0.15f, 0.3f);
    ps.main.startColor = Color(0.55f, 0.55f, 0.57f, 0.5f);
    ps.main.gravityModifier = -0.03f;  // warm air rises
    ps.main.drag = 0.3f;
    // At 12 a second and lifetimes of 2.5 to 4 seconds, about 30 to 48 puffs are alive at once.
    ps.emission.rateOverTime = 12;
    ps.shape.shapeType = ParticleShapeType::Sphere;
    ps.shape.radius = 0.1f;
    ps.overLifetime.sizeEnd = 4.0f;
    ps.overLifetime.colorEnd = Color(1, 1, 1, 0);
    ps.overLifetime.noise = 0.15f;
    ps.look.look = ParticleLook::Soft;
    ps.look.renderMode = ParticleRenderMode::Billboard;
}

void Sparks(ParticleSystem& ps) {
    Restart restart(ps);
    Common(ps, "Particles/Additive");
    ps.main.loop = false;
    ps.main.duration = 0.5f;
    ps.main.startLifetime = FloatRange(0.3f, 0.7f);
    ps.main.startSpeed = FloatRange(2.0f, 5.0f);
    ps.main.startSize = FloatRange(0.015f, 0.03f);
    ps.main.startColor = Color(1.0f, 0.8f, 0.35f, 1);
    ps.main.gravityModifier = 1.0f;
    // With no steady rate, the burst on the next line is the sole source of sparks.
    ps.emission.rateOverTime = 0;
    ps.emission.bursts = {{0, 40, 1, 0}};
    ps.shape.shapeType = ParticleShapeType::Hemisphere;
    ps.shape.radius = 0.02f;
    ps.overLifetime.colorEnd = Color(1, 0.3f, 0.1f, 0);
    ps.look.renderMode = ParticleRenderMode::Stretch;
    ps.look.lengthScale = 0.04f;
    ps.look.look = ParticleLook::Disc;
}

void Snow(ParticleSystem& ps, Vector3 area) {
    Restart restart(ps);
    Common(ps, "Particles");
    ps.main.startLifetime = 8.0f;
    ps.main.startSpeed = 0.0f;
    ps.main.startSize = FloatRange(0.02f, 0.05f);
    ps.main.startColor = Color(1, 1, 1, 0.9f);
    ps.main.gravityModifier = 0.05f;
    ps.main.drag = 0.8f;  // flakes fall at a steady, slow pace
    ps.main.maxParticles = 2000;
    // 60 flakes a second living 8 seconds make about 480 at once, well under the limit of 2000.
    // The rate does not grow with `area`, so a larger box gets thinner snow.
    ps.emission.rateOverTime = 60;
    ps.shape.shapeType = ParticleShapeType::Box;
    ps.shape.boxSize = area;
    ps.overLifetime.noise = 0.4f;
    ps.look.look = ParticleLook::Disc;
}

void Vapour(ParticleSystem& ps) {
    Restart restart(ps);
    Common(ps, "Particles");
    ps.main.startLifetime = FloatRange(1.5f, 2.5f);
    ps.main.startSpeed = 0.0f;
    ps.main.startSize = FloatRange(0.04f, 0.07f);
    ps.main.startColor = Color(1, 1, 1, 0.3f);
    ps.main.gravityModifier = -0.01f;
    ps.emission.rateOverTime = 8;
    ps.shape.shapeType = ParticleShapeType::Sphere;
    ps.shape.radius = 0.03f;
    ps.overLifetime.sizeEnd = 3.0f;
    ps.overLifetime.colorEnd = Color(1, 1, 1, 0);
    ps.overLifetime.noise = 0.05f;
    ps.look.look = ParticleLook::Soft;
}

void SignalSphere(ParticleSystem& ps, float radius) {
    Restart restart(ps);
    Common(ps, "Particles/Additive");
    // Replaces the world space set by Common, so the ring moves with its object.
    ps.main.simulationSpace = ParticleSystemSimulationSpace::Local;
    ps.main.duration = 1.0f;
    ps.main.startLifetime = 1.0f;
    ps.main.startSpeed = 0.0f;
    // The sizeEnd formula below divides by this same 0.05, so change both together. A radius of
    // 0.7 gives 1.4 / 0.05 = 28, and 0.05 * 28 is the wanted diameter of 1.4.
    ps.main.startSize = 0.05f;
    ps.main.startColor = Color(0.3f, 0.8f, 1.0f, 0.8f);
    ps.emission.rateOverTime = 0;
    ps.emission.bursts = {{0, 1, 1, 0}};
    ps.shape.shapeType = ParticleShapeType::Point;
    // Size is the diameter: the ring reaches the radius as the particle dies.
    ps.overLifetime.sizeEnd = 2.0f * radius / 0.05f;
    ps.overLifetime.colorEnd = Color(1, 1, 1, 0);
    ps.look.look = ParticleLook::Ring;
}

}  // namespace ParticleEffects

}  // namespace qx::content
