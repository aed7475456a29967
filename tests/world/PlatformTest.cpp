/*
 * Drives a lift between two heights and checks its braking, its stops, its rider and its saved
 * state. LiftRig builds the deck with a rigidbody, sounds and a rider trigger; Move starts a trip
 * or halts one under way, and goA tells which end the next trip heads for. Physics is stepped at
 * 0.02 s throughout the trips, which the speed limits below take into account.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/Json.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/scene/Transform.h"
#include "support/World.h"
#include "world/Platform.h"

using namespace qx;
using namespace qx::platform;

namespace {

// 4410 samples at 44100 a second make 0.1 s of a constant level. The content is irrelevant; the
// recorder counts clips by name.
std::shared_ptr<AudioClip> Tone(const std::string& name) {
    return AudioClip::FromSamples(name, std::vector<float>(4410, 0.1f), 1, 44100);
}

// A lift between the floor and 3 m up, with a trigger above its deck.
struct LiftRig {
    test::World world;
    world::Platform* lift;

    explicit LiftRig(float acceleration = 2) {
        InstallAudio(world.engine(), AudioBackendKind::Null);
        GameObject* floor = world.Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>().SetSize({20, 1, 20});
        GameObject* deck = world.Create("Lift");
        deck->transform().SetPosition({0, 0.1f, 0});
        deck->AddComponent<BoxCollider>().SetSize({1.6f, 0.1f, 1.6f});
        auto& rb = deck->AddComponent<Rigidbody>();
        rb.SetMass(500);
        // Gravity would pull the free deck away from its drive, and an off-centre load could tip
        // it if rotation were not frozen.
        rb.SetUseGravity(false);
        rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
        deck->AddComponent<AudioSource>();
        lift = &deck->AddComponent<world::Platform>();
        lift->pointA = {0, 0.1f, 0};
        lift->pointB = {0, 3.1f, 0};
        lift->acceleration = acceleration;
        lift->elevatorStartSound = Tone("Start");
        lift->elevatorMovingSound = Tone("Hum");
        lift->elevatorStopSound = Tone("Stop");
        lift->buttonMaterial = Material::Create("Standard");
        // As a child of the deck the trigger travels with it. It covers 0.05 to 1.95 above the
        // deck's centre, so it begins right at the top of the 0.1 thick deck.
        GameObject* rider = world.Create("Rider", &deck->transform());
        auto& trigger = rider->AddComponent<BoxCollider>();
        trigger.SetSize({1.5f, 1.9f, 1.5f});
        trigger.SetCenter({0, 1.0f, 0});
        trigger.SetIsTrigger(true);
        rider->AddComponent<world::LiftTrigger>().platform = lift;
        world.Advance(0.1, 0.02);
    }
    float y() const { return lift->transform().position().y; }
};

}  // namespace

TEST(Platform, BrakesSoThatItArrivesAlmostStillAndNeverFasterThanItCanStop) {
    LiftRig rig;
    AudioRecorder recorder(rig.world.engine());
    rig.lift->Move();
    EXPECT_TRUE(rig.lift->moving());
    EXPECT_TRUE(rig.lift->buttonMaterial->IsKeywordEnabled("_EMISSION"));
    float fastest = 0, last = 0;
    for (int step = 0; step < 500 && rig.lift->moving(); ++step) {
        // Read before the frame, because a step's speed is judged by the distance left when it
        // began. Stopping within d at acceleration a allows at most sqrt(2 * a * d): with 3 m left
        // and a = 2 that is about 3.46 m/s.
        const float remaining = rig.lift->pointB.y - rig.y();
        rig.world.Frame(0.02);
        const float speed = rig.lift->speed();
        EXPECT_LE(speed, std::sqrt(2 * rig.lift->acceleration * remaining) + 1e-3f) << "step " << step;
        fastest = std::max(fastest, speed);
        // Keeps the speed of the last frame that was still moving; the frame in which the lift
        // stops would hide the arrival speed.
        if (rig.lift->moving()) last = speed;
    }
    EXPECT_FALSE(rig.lift->moving());
    EXPECT_NEAR(rig.y(), rig.lift->pointB.y, 0.1f);
    // Rules out a lift that meets the limit merely by crawling.
    EXPECT_GT(fastest, 1.5f);
    // The braking speed at the 0.1 m arrival tolerance, sqrt(2 * 2 * 0.1) = 0.63, plus one step of
    // acceleration, 2 * 0.02 = 0.04, plus rounding: about 0.67 m/s.
    EXPECT_LT(last, std::sqrt(2 * rig.lift->acceleration * 0.1f) + rig.lift->acceleration * 0.02f + 1e-3f);
    EXPECT_TRUE(rig.lift->goA) << "the next trip goes back";
    EXPECT_FALSE(rig.lift->buttonMaterial->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(rig.lift->rb->isKinematic());
    EXPECT_EQ(recorder.Count(AudioEvent::Kind::Started, "Start"), 1);
    EXPECT_EQ(recorder.Count(AudioEvent::Kind::Started, "Stop"), 1);
    // It stays where it stopped.
    const float parked = rig.y();
    rig.world.Advance(1);
    EXPECT_NEAR(rig.y(), parked, 1e-4f);
}

TEST(Platform, AStartCloseToTheEndNeverExceedsTheBrakingSpeed) {
    LiftRig rig(10);
    // Body and transform are both moved, so they agree before the next physics step.
    rig.lift->rb->SetPosition({0, 2.7f, 0});
    rig.lift->transform().SetPosition({0, 2.7f, 0});
    rig.lift->Move();
    // From 2.7 to 3.1 there is 0.4 m left, so the limit is sqrt(8), about 2.83 m/s, for the whole
    // trip.
    const float limit = std::sqrt(2 * 10 * 0.4f);
    while (rig.lift->moving()) {
        rig.world.Frame(0.02);
        EXPECT_LE(rig.lift->speed(), limit + 1e-4f);
    }
    EXPECT_NEAR(rig.y(), 3.1f, 0.1f);
}

TEST(Platform, APressWhileMovingStopsItAndTheNextGoesBack) {
    LiftRig rig;
    rig.lift->Move();
    rig.world.Advance(0.6, 0.02);
    const float mid = rig.y();
    EXPECT_GT(mid, 0.2f);
    // A press under way stops the lift and also turns the next trip round, so the third press
    // leads back to pointA and not on to pointB.
    rig.lift->Move();
    EXPECT_FALSE(rig.lift->moving());
    EXPECT_TRUE(rig.lift->goA);
    rig.world.Advance(0.5, 0.02);
    EXPECT_NEAR(rig.y(), mid, 1e-3f) << "stopped at once";
    rig.lift->Move();
    rig.world.Advance(4, 0.02);
    EXPECT_FALSE(rig.lift->moving());
    EXPECT_NEAR(rig.y(), rig.lift->pointA.y, 0.1f);
    EXPECT_FALSE(rig.lift->goA);
}

TEST(Platform, CarriesThePlayerStandingOnIt) {
    LiftRig rig;
    GameObject* body = rig.world.Create("Player");
    body->SetTag("Player");
    // The capsule's lower end is at 1.1 - 0.9 = 0.2, just above the deck's top at 0.15, so the
    // player drops onto it and into the trigger.
    body->transform().SetPosition({0, 1.1f, 0});
    auto& controller = body->AddComponent<CharacterController>();
    controller.SetHeight(1.8f);
    controller.SetRadius(0.3f);
    rig.world.Advance(0.2, 0.02);
    ASSERT_EQ(rig.lift->rider(), &body->transform());
    const float before = body->transform().position().y;
    rig.lift->Move();
    rig.world.Advance(5, 0.02);
    EXPECT_FALSE(rig.lift->moving());
    // Compares how far each has risen: the lift started at 0.1, and the player's start was read
    // after it had settled.
    EXPECT_NEAR(body->transform().position().y - before, rig.y() - 0.1f, 0.15f);
}

TEST(Platform, SavesItsPositionAndNextTripUnderElv) {
    LiftRig rig;
    nlohmann::ordered_json scene = nlohmann::ordered_json::object();
    rig.lift->FromData(scene);  // nothing saved: it stays where the room has it
    EXPECT_NEAR(rig.y(), 0.1f, 1e-5f);
    rig.lift->transform().SetPosition({0, 1.75f, 0});
    rig.lift->goA = true;
    rig.lift->ToData(scene);
    // ordered_json keeps insertion order, so the whole text can be compared. 1.75 is exact in
    // binary and prints without rounding digits.
    EXPECT_EQ(scene.dump(), R"({"elv":{"pos":{"x":0.0,"y":1.75,"z":0.0},"goA":true}})");
    EXPECT_THROW(rig.lift->ToData(scene), std::runtime_error) << "two writers of one key";
    // Both values are changed back first, so finding them restored shows that FromData set them.
    rig.lift->transform().SetPosition({0, 0.1f, 0});
    rig.lift->goA = false;
    rig.lift->FromData(scene);
    EXPECT_NEAR(rig.y(), 1.75f, 1e-5f);
    EXPECT_TRUE(rig.lift->goA);
    // A present key of the wrong type is an error, unlike the missing key above, which leaves the
    // lift alone.
    EXPECT_THROW(rig.lift->FromData(nlohmann::ordered_json::parse(R"({"elv":3})")), DecodeError);
}
