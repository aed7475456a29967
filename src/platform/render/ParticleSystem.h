#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Random.h"
#include "platform/render/Renderer.h"

namespace qx::platform {

// A value picked uniformly between min and max for each particle (both equal: a constant).
struct FloatRange {
    float min = 0;
    float max = 0;
    FloatRange(float v = 0) : min(v), max(v) {}  // NOLINT: a number is a constant range
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Pick(Random& random) const { return min == max ? min : random.RangeFloat(min, max); }
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
// What happens to the object once a stopped or finished system has no particles left.
enum class ParticleSystemStopAction { None, Disable, Destroy };
enum class ParticleShapeType { Point, Sphere, Hemisphere, Cone, Box };
enum class ParticleRenderMode { Billboard, Stretch };
// The sprite drawn when the material has no texture.
enum class ParticleLook { Soft, Disc, Ring };

struct ParticleBurst {
    float time = 0;  // seconds into each cycle of the system
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;  // seconds between cycles
};

// Particles simulated in game time (or unscaled time) by the system's own Update, so headless runs
// and tests see the same particles a window would draw. The emitter sits at the object; cones
// and hemispheres open along its forward (+Z).
class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vector3 position;  // world or object space, by simulationSpace
        Vector3 velocity;
        Color color;
        float size;
        float startSize;
        float lifetime;
        float age;
        float seed;  // 0 to 1, a particle's own wander
    };

    struct MainModule {
        float duration = 5.0f;  // seconds of one cycle
        bool loop = true;
        FloatRange startLifetime = 5.0f;  // seconds
        FloatRange startSpeed = 5.0f;     // m/s
        FloatRange startSize = 1.0f;      // metres
        Color startColor = Color::white();
        float gravityModifier = 0;  // times the world's gravity (9.81 m/s² down)
        float drag = 0;             // fraction of speed lost per second
        int maxParticles = 1000;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    } main;

    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<ParticleBurst> bursts;
    } emission;

    struct ShapeModule {
        ParticleShapeType shapeType = ParticleShapeType::Cone;
        float radius = 1.0f;  // metres
        float angle = 25.0f;  // degrees from forward, cones
        Vector3 boxSize{1, 1, 1};
    } shape;

    struct LifetimeModule {
        float sizeEnd = 1.0f;       // size at the end of life, times the start size (grows above 1)
        Color colorEnd = Color::white();  // colour at the end of life, times the start colour
        float noise = 0;            // m/s² of sideways wander (snow, smoke)
    } overLifetime;

    struct Look {
        ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
        ParticleLook look = ParticleLook::Soft;
        float lengthScale = 2.0f;  // stretched particles: length per unit of speed
    } look;

    std::uint32_t randomSeed = 1;

    ParticleSystem() : Renderer(RendererKind::Particles) {}

    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause();
    void Clear();
    // Emits count particles at once (also while stopped).
    void Emit(int count);
    // Runs the simulation for t seconds at once, in steps of a sixtieth (from a fresh start when
    // restart is set).
    void Simulate(float t, bool restart = true);

    // Playing until stopped and every particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    Vector3 WorldPosition(const Particle& p) const;

    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Step(float dt);
    void EmitBursts(float from, float to);
    void EmitOne();
    void Finish();

    std::vector<Particle> particles_;
    Random random_{1};
    float time_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool seeded_ = false;
};

}  // namespace qx::platform
