/*
 * Simulates particles on the CPU. Update and Simulate both advance through Step, which ages and
 * moves the living particles, then emits new ones by rate and by bursts through EmitOne, and calls
 * Finish when emission is over and the list is empty. Three flags steer it: playing_ means there
 * is something to step, emitting_ means new particles still come, and paused_ holds Update back.
 * Random draws come from one seeded stream, so the order of the draws is part of the result.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace qx::platform {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.28318531f;
}  // namespace

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (main.playOnAwake) Play();
}

// Clearing here means an object enabled again starts empty instead of resuming old particles.
void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
}

// On a paused system that is still emitting this only resumes, keeping the clock. After
// StopEmitting it begins a new cycle, and particles still alive stay in the list.
void ParticleSystem::Play() {
    // Seeding happens once, so a later Play continues the random stream instead of repeating the
    // first run.
    if (!seeded_) {
        random_.Seed(randomSeed);
        seeded_ = true;
    }
    paused_ = false;
    if (playing_ && emitting_) return;
    particles_.reserve(static_cast<std::size_t>(std::max(main.maxParticles, 0)));
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    // Bursts at time zero go out with the first step.
    EmitBursts(-1.0f, 0.0f);
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        particles_.clear();
        // With particles left and StopEmitting, playing_ stays true so that Step can age them to
        // their end.
        playing_ = false;
    } else if (particles_.empty()) {
        playing_ = false;
    }
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (!seeded_) {
        random_.Seed(randomSeed);
        seeded_ = true;
    }
    // Room for the cap up front keeps push_back from reallocating during play.
    particles_.reserve(static_cast<std::size_t>(std::max(main.maxParticles, 0)));
    for (int i = 0; i < count; ++i) EmitOne();
    if (count > 0 && !playing_) {
        // Emitted particles live out their lives like those of a stopped system.
        playing_ = true;
        emitting_ = false;
    }
}

// Steps directly, so a pause does not hold it back. For t = 0.04 it takes two steps of 1/60 and a
// last one of about 0.0067. Without restart, a system that is not playing is left as it is.
void ParticleSystem::Simulate(float t, bool restart) {
    if (restart) {
        Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
        // Seeding must come before Play, which may already draw random numbers for bursts at time
        // zero.
        random_.Seed(randomSeed);
        seeded_ = true;
        Play();
    }
    constexpr float kStep = 1.0f / 60.0f;
    // The small threshold drops the rounding residue left by the repeated subtraction.
    while (t > 1e-6f && playing_) {
        const float dt = std::min(t, kStep);
        Step(dt);
        t -= dt;
    }
}

void ParticleSystem::Update() {
    if (!playing_ || paused_) return;
    Step(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::EmitOne() {
    // Particles over the cap are dropped, not queued for later.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Random& r = random_;
    Vector3 position(0, 0, 0), direction(0, 0, 1);
    switch (shape.shapeType) {
        case ParticleShapeType::Point:
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
            // A uniform z with a uniform angle around it spreads directions evenly over the
            // sphere, without crowding at the poles.
            const float z = r.RangeFloat(shape.shapeType == ParticleShapeType::Hemisphere ? 0.0f : -1.0f, 1.0f);
            const float phi = r.RangeFloat(0, kTwoPi);
            const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = {s * std::cos(phi), s * std::sin(phi), z};
            // The cube root fills the volume evenly: a draw of 0.5 lands at 0.79 of the radius,
            // which encloses half the ball.
            if (shape.shapeType != ParticleShapeType::Point) position = direction * (shape.radius * std::cbrt(r.Value()));
            break;
        }
        case ParticleShapeType::Cone: {
            // The square root spreads particles evenly over the base disc: a draw of 0.25 gives d
            // = 0.5, the circle holding a quarter of the area.
            const float d = std::sqrt(r.Value());
            const float phi = r.RangeFloat(0, kTwoPi);
            const Vector3 out(std::cos(phi), std::sin(phi), 0);
            position = out * (d * shape.radius);
            // Tilt grows with the distance from the centre, so at 25 degrees a particle at d = 0.5
            // leans 12.5 degrees. The clamp below 90 keeps it moving forward.
            const float tilt = glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)) * d;
            direction = out * std::sin(tilt) + Vector3(0, 0, std::cos(tilt));
            break;
        }
        case ParticleShapeType::Box:
            // Only the position varies; the direction stays forward.
            position = {r.RangeFloat(-0.5f, 0.5f) * shape.boxSize.x, r.RangeFloat(-0.5f, 0.5f) * shape.boxSize.y,
                        r.RangeFloat(-0.5f, 0.5f) * shape.boxSize.z};
            break;
    }
    Particle p{};
    p.velocity = direction * main.startSpeed.Pick(r);
    p.position = position;
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        const Transform& t = transform();
        // World particles are placed once, at birth, and do not follow the object afterwards.
        // Velocity is only rotated, so the object's scale does not change the speed.
        p.position = t.TransformPoint(position);
        p.velocity = t.rotation() * p.velocity;
    }
    p.startSize = main.startSize.Pick(r);
    p.size = p.startSize;
    p.color = main.startColor;
    // The floor keeps the lifetime positive even when the range yields zero or less.
    p.lifetime = std::max(main.startLifetime.Pick(r), 1e-3f);
    p.age = 0;
    p.seed = r.Value();
    particles_.push_back(p);
}

// Emits the bursts due after from, up to and including to. A burst with time 1, cycles 3 and
// interval 0.5 is due at 1.0, 1.5 and 2.0.
void ParticleSystem::EmitBursts(float from, float to) {
    if (!emission.enabled) return;
    for (const ParticleBurst& b : emission.bursts) {
        for (int c = 0; c < std::max(b.cycles, 1); ++c) {
            const float at = b.time + static_cast<float>(c) * b.interval;
            // The open lower end stops a burst on a step boundary from going out twice: Play
            // covers time zero from -1, and the first Step begins just after 0.
            if (at > from && at <= to) {
                for (int i = 0; i < b.count; ++i) EmitOne();
            }
        }
    }
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0) return;
    // Gravity pulls down in the world; local particles feel it turned into the object's frame.
    Vector3 gravity(0, -kGravity * main.gravityModifier, 0);
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local && main.gravityModifier != 0) {
        gravity = transform().InverseTransformDirection(gravity);
    }
    // Drag 0.5 over 0.02 s keeps 0.99 of the velocity. Clamping at zero makes a strong drag stop a
    // particle instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - main.drag * dt);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle takes the dead one's place and i stays put, so the moved one is
            // stepped next. The list therefore keeps no order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        if (overLifetime.noise != 0) {
            // The seed shifts the phase, so particles of the same age sway differently.
            const float a = p.age * 2.3f + p.seed * kTwoPi;
            p.velocity += Vector3(std::sin(a), 0, std::cos(a * 1.3f)) * (overLifetime.noise * dt);
        }
        p.position += p.velocity * dt;
        const float life = p.age / p.lifetime;
        // Computed from the start size each time, so it does not compound: with sizeEnd 0, a
        // quarter of the life leaves 0.75 of the start size.
        p.size = p.startSize * Mathf::LerpUnclamped(1.0f, overLifetime.sizeEnd, life);
        // Reads the current startColor, so changing it also recolours living particles.
        p.color = main.startColor * Color::Lerp(Color::white(), overLifetime.colorEnd, life);
        ++i;
    }

    if (emitting_) {
        const float before = time_;
        float after = time_ + dt;
        if (emission.enabled && emission.rateOverTime > 0) {
            // Fractions carry over between steps: rate 10 at 0.016 s adds 0.16 a step, so the
            // seventh step emits one and keeps 0.12.
            emitCarry_ += emission.rateOverTime * dt;
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            for (int i = 0; i < n; ++i) EmitOne();
        }
        if (after >= main.duration && main.duration > 0) {
            // The step is split at the cycle's end. With duration 5, going from 4.99 to 5.01
            // covers bursts up to 5, then wraps to 0.01 and covers the new cycle's start, time
            // zero included.
            EmitBursts(before, main.duration);
            if (main.loop) {
                after = std::fmod(after, main.duration);
                EmitBursts(-1.0f, after);
            } else {
                after = main.duration;
                emitting_ = false;
            }
        } else {
            EmitBursts(before, after);
        }
        time_ = after;
    }
    if (!emitting_ && particles_.empty() && playing_) Finish();
}

// playing_ is cleared before the action, so the system already counts as finished when its object
// is disabled or destroyed.
void ParticleSystem::Finish() {
    playing_ = false;
    switch (main.stopAction) {
        case ParticleSystemStopAction::None: break;
        case ParticleSystemStopAction::Disable: gameObject().SetActive(false); break;
        case ParticleSystemStopAction::Destroy: Destroy(&gameObject()); break;
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return main.simulationSpace == ParticleSystemSimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

Bounds ParticleSystem::bounds() const {
    // Without particles the box has no size and sits at the object.
    if (particles_.empty()) return Bounds(transform().position(), Vector3(0, 0, 0));
    Vector3 lo = WorldPosition(particles_.front()), hi = lo;
    float biggest = 0;
    for (const Particle& p : particles_) {
        const Vector3 w = WorldPosition(p);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
        biggest = std::max(biggest, p.size);
    }
    Bounds b = Bounds::FromMinMax(lo, hi);
    // The box so far holds only centres; this makes room for the sprites, with more for stretched
    // ones.
    b.Expand(biggest * (look.renderMode == ParticleRenderMode::Stretch ? 4.0f : 1.0f));
    return b;
}

}  // namespace qx::platform
