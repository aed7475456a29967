/*
 * Checks the particle looks by setting up a ParticleSystem, advancing the world by fixed times,
 * and reading the count, size, speed and position of the live particles. Expected values follow
 * from the time advanced, so changing an Advance means working out the numbers after it again.
 */
#include <gtest/gtest.h>

#include "content/ParticleEffects.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "support/World.h"

using namespace qx::platform;
using namespace qx::content;

namespace {

struct Effect : ::testing::Test {
    qx::test::World world;
    // Initialised from world, so it must stay declared after it.
    ParticleSystem& ps = world.Add<ParticleSystem>("Effect");
};

TEST_F(Effect, EveryLookEmitsOnceSetUp) {
    // Wrapped in lambdas because default arguments, such as the radius of SignalSphere, are not
    // part of a function pointer's type.
    const std::pair<const char*, void (*)(ParticleSystem&)> looks[] = {
        {"smoke", [](ParticleSystem& p) { ParticleEffects::Smoke(p); }},
        {"sparks", [](ParticleSystem& p) { ParticleEffects::Sparks(p); }},
        {"snow", [](ParticleSystem& p) { ParticleEffects::Snow(p); }},
        {"vapour", [](ParticleSystem& p) { ParticleEffects::Vapour(p); }},
        {"signal", [](ParticleSystem& p) { ParticleEffects::SignalSphere(p); }},
    };
    for (const auto& [name, setUp] : looks) {
        ParticleSystem& p = world.Add<ParticleSystem>(name);
        setUp(p);
        world.Advance(0.25);
        EXPECT_TRUE(p.isPlaying()) << name;
        EXPECT_GT(p.particleCount(), 0) << name;
        ASSERT_NE(p.sharedMaterial(), nullptr) << name;
    }
}

TEST_F(Effect, SparksBurstOnceAndFall) {
    ParticleEffects::Sparks(ps);
    world.Advance(0.1);
    EXPECT_EQ(ps.particleCount(), 40);
    world.Advance(0.15);
    // The mean is tested, so single sparks may still be rising.
    float fall = 0;
    for (const auto& p : ps.particles()) fall += p.velocity.y;
    EXPECT_LT(fall / static_cast<float>(ps.particleCount()), 0.0f);
    world.Advance(2.0);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying()) << "a burst, not a stream";
}

TEST_F(Effect, TheSignalSwellsToItsRadiusEverySecond) {
    ParticleEffects::SignalSphere(ps, 0.5f);
    world.Advance(0.95);
    ASSERT_EQ(ps.particleCount(), 1);
    // After 0.95 s of a one-second swell: 2 * 0.5 * 0.95 = 0.95, give or take 0.06.
    EXPECT_NEAR(ps.particles()[0].size, 2 * 0.5f * 0.95f, 0.06f) << "the size is a diameter";
    world.Advance(0.1);
    ASSERT_EQ(ps.particleCount(), 1) << "the next ring replaced the old one";
    EXPECT_LT(ps.particles()[0].size, 0.2f);
}

TEST_F(Effect, SnowCoversItsArea) {
    ParticleEffects::Snow(ps, {4, 0.1f, 4});
    world.Advance(3.0);
    ASSERT_GT(ps.particleCount(), 100);
    float lo = 1e9f, hi = -1e9f;
    for (const auto& p : ps.particles()) {
        lo = std::min(lo, p.position.x);
        hi = std::max(hi, p.position.x);
        EXPECT_LT(p.position.y, 0.1f) << "flakes only fall";
    }
    // The area is 4 wide, so the flakes must span between 3 and 5 along x.
    EXPECT_GT(hi - lo, 3.0f);
    EXPECT_LT(hi - lo, 5.0f);
}

}  // namespace
