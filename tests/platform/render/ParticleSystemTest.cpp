/*
 * Checks particle emission, lifetime, stopping and motion by advancing a world's clock and looking
 * at the living particles. The fixture emits 10 per second with a life of 10 seconds, so unless a
 * test shortens that, none die and the count equals the number emitted. The system already plays
 * once created; tests that need a known start stop and clear it first, then change settings, then
 * call Play or Emit.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "support/World.h"

using namespace qx::platform;

namespace {

struct Particles : ::testing::Test {
    qx::test::World world;
    // Belongs to the object in the world, so it is valid only while that object lives.
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        GameObject* go = world.Create("Effect");
        ps = &go->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 10.0f;
        ps->emission.rateOverTime = 10.0f;
    }
};

TEST_F(Particles, TheRateEmitsThatManyPerSecondOfGameTime) {
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    world.Advance(1.0);
    EXPECT_EQ(ps->particleCount(), 10);
    world.Advance(0.5);
    EXPECT_EQ(ps->particleCount(), 15);
}

TEST_F(Particles, TheyStandStillWhileTimeIsStoppedUnlessUnscaled) {
    world.Advance(1.0);
    Time::SetTimeScale(0);
    world.Advance(1.0);
    EXPECT_EQ(ps->particleCount(), 10);
    // The second with time stopped is not made up for later: 10 from the first second plus 10 from
    // this one give 20.
    ps->main.useUnscaledTime = true;
    world.Advance(1.0);
    EXPECT_EQ(ps->particleCount(), 20);
    // The time scale is static and outlives the fixture, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(Particles, TheyDieAtTheEndOfTheirLifetime) {
    ps->main.startLifetime = 0.5f;
    world.Advance(2.0);
    // At a steady state the living ones are those born within the last half second.
    EXPECT_NEAR(ps->particleCount(), 5, 1);
}

TEST_F(Particles, MaxParticlesCapsTheCount) {
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->main.maxParticles = 7;
    ps->Play();
    // Without the cap, 3 seconds would emit 30.
    world.Advance(3.0);
    EXPECT_EQ(ps->particleCount(), 7);
}

struct BurstCase {
    const char* name;
    // Each entry gives time, count, cycles and interval. {0.5, 4, 1, 0} in a looping 1 s duration
    // fires at 0.5, 1.5 and 2.5, so 2.6 s yield 12; {0, 5, 3, 0.2} fires at 0, 0.2 and 0.4 and
    // yields 15.
    std::vector<ParticleBurst> bursts;
    double seconds;
    int expected;
};

// Particles is already a Test, so only the parameter interface is added; TestWithParam would bring
// in a second Test base.
class Bursts : public Particles, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(Bursts, GoOutAtTheirTimesInEachCycle) {
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    // With the steady rate off, only bursts are counted.
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = GetParam().bursts;
    ps->main.duration = 1.0f;
    ps->Play();
    world.Advance(GetParam().seconds);
    EXPECT_EQ(ps->particleCount(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bursts,
                         ::testing::Values(BurstCase{"AtTheStart", {{0, 30, 1, 0}}, 0.1, 30},
                                           BurstCase{"NotBeforeItsTime", {{0.5f, 30, 1, 0}}, 0.4, 0},
                                           BurstCase{"OnItsTime", {{0.5f, 30, 1, 0}}, 0.6, 30},
                                           BurstCase{"EveryLoop", {{0.5f, 4, 1, 0}}, 2.6, 12},
                                           BurstCase{"RepeatedCycles", {{0, 5, 3, 0.2f}}, 0.5, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Particles, StopEmittingLetsTheLivingOnesFinishThenStopsPlaying) {
    ps->main.startLifetime = 1.0f;
    world.Advance(0.5);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    // Playing outlasts emitting and ends when the last particle dies.
    EXPECT_TRUE(ps->isPlaying());
    const int left = ps->particleCount();
    // Now at 1.25 s: particles born before 0.25 are dead, later ones still live. The last was born
    // by 0.5 and is gone by 1.5, before the final check at 1.85.
    world.Advance(0.75);
    EXPECT_LT(ps->particleCount(), left);
    EXPECT_GT(ps->particleCount(), 0);
    world.Advance(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, StopAndClearEndsAtOnce) {
    world.Advance(0.5);
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(Particles, ANonLoopingSystemFinishesAndDestroysItsObjectWhenAsked) {
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 0.25f;
    ps->main.stopAction = ParticleSystemStopAction::Destroy;
    ps->Play();
    // Turns false when the object is destroyed. The last check reads this and not ps, which goes
    // with its object.
    Ref<GameObject> effect = &ps->gameObject();
    // Past the 0.5 s duration, so emission is over. The last particle dies by 0.75, and the next
    // advance reaches 0.9.
    world.Advance(0.6);
    EXPECT_FALSE(ps->isEmitting());
    world.Advance(0.3);
    EXPECT_FALSE(effect) << "the finished effect removed its object";
}

TEST_F(Particles, PauseHoldsEverything) {
    world.Advance(0.5);
    ps->Pause();
    const int count = ps->particleCount();
    world.Advance(1.0);
    EXPECT_EQ(ps->particleCount(), count);
    ps->Play();
    world.Advance(0.5);
    EXPECT_GT(ps->particleCount(), count);
}

TEST_F(Particles, EmitWorksWhileStopped) {
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->Emit(12);
    EXPECT_EQ(ps->particleCount(), 12);
    world.Advance(0.5);
    EXPECT_EQ(ps->particleCount(), 12) << "no rate emission while stopped";
}

TEST_F(Particles, WorldSpaceParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->main.startSpeed = 0.0f;
    // A point shape and zero speed take chance out of the start, so the exact position can be
    // compared.
    ps->shape.shapeType = ParticleShapeType::Point;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->Emit(1);
    ps->transform().SetPosition({5, 0, 0});
    // The simulation space is read at the time of the call: the same stored position counts as it
    // is in World, but relative to the moved emitter in Local.
    EXPECT_EQ(ps->WorldPosition(ps->particles()[0]), Vector3(0, 0, 0));
    ps->main.simulationSpace = ParticleSystemSimulationSpace::Local;
    EXPECT_EQ(ps->WorldPosition(ps->particles()[0]), Vector3(5, 0, 0));
}

TEST_F(Particles, GravityAndLifetimeChangesShapeTheFlight) {
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->main.startSpeed = 0.0f;
    ps->main.gravityModifier = 1.0f;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->main.startLifetime = 2.0f;
    ps->overLifetime.sizeEnd = 3.0f;
    ps->overLifetime.colorEnd = Color(1, 1, 1, 0);
    ps->shape.shapeType = ParticleShapeType::Point;
    ps->Emit(1);
    world.Advance(1.0);
    const auto& p = ps->particles()[0];
    // Half of g times one second squared is a fall of about 4.9; the margin covers the error of
    // moving in steps.
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.3f);
    // One second of a 2 s life is halfway, so size goes from 1 towards 3 and reaches 2, and alpha
    // from 1 towards 0 reaches 0.5.
    EXPECT_NEAR(p.size, 2.0f, 0.05f) << "halfway from 1 to 3 times its start size";
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    ps->Simulate(1.0f);
    const Vector3 first = ps->particles()[3].position;
    // Simulate has to start over with the same seed; if it carried on from the first call, this
    // particle would have moved further.
    ps->Simulate(1.0f);
    EXPECT_EQ(ps->particles()[3].position, first);
}

}  // namespace
