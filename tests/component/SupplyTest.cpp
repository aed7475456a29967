/*
 * Checks the moving and visible parts around a power supply: the fan that spins up and runs down,
 * the hum that follows it, the sparks of an overload and a line drawn between two objects. The fan
 * and hum tests switch the supply and advance the world, then read speed, material and volume.
 * Expected values come from simple rates over the simulated time, so the length of each advance
 * matters. A fresh world per test, and per pass of the sound loop, keeps objects and audio events
 * apart.
 */
#include <gtest/gtest.h>

#include "HardwareRig.h"
#include "component/ConnectLine.h"
#include "component/FanSpin.h"
#include "component/Supply.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Find.h"

using namespace qx;
using namespace qx::platform;

namespace {

// A supply with a fan blade on a child; with `sound` it hums through its own source.
component::Supply& MakeSupply(bool sound, component::FanSpin** blade = nullptr) {
    auto [go, supply] = test::Detached<component::Supply>("Supply", "Supply", {0, 1, 0}, {0.15f, 0.08f, 0.15f}, 1);
    // A kinematic body is not moved by gravity, so the supply stays in place without a floor.
    go->GetComponent<Rigidbody>()->SetIsKinematic(true);
    supply->sound = sound;
    auto& source = go->AddComponent<AudioSource>();
    // One second of a constant mono signal is enough, because the source loops it.
    source.SetClip(AudioClip::FromSamples("hum", std::vector<float>(44100, 0.1f), 1, 44100));
    source.SetLoop(true);
    GameObject* fan = go->CreateChild("Fan");
    fan->AddComponent<MeshRenderer>();
    auto& spin = fan->AddComponent<component::FanSpin>();
    spin.fan = fan->GetComponent<MeshRenderer>();
    // Two separate materials let the tests tell by identity which one the renderer shows.
    spin.normalMaterial = Material::Create();
    spin.blurMaterial = Material::Create();
    if (blade) *blade = &spin;
    test::Live(std::move(go));
    return *supply;
}

}  // namespace

TEST(FanSpin, SpinsUpWhilePoweredAndRunsDownAtItsDamping) {
    test::World world;
    component::FanSpin* fan = nullptr;
    auto& supply = MakeSupply(false, &fan);
    world.Frame();
    supply.Switch(true, false);
    world.Advance(0.5, 0.05);
    // Speed grows by 400 °/s each second, so half a second gives 200 and a full second 400.
    EXPECT_NEAR(fan->Velocity(), 200, 0.01f);
    EXPECT_FALSE(fan->isBlur);
    world.Advance(0.5, 0.05);
    EXPECT_NEAR(fan->Velocity(), 400, 0.01f);
    EXPECT_TRUE(fan->isBlur);
    EXPECT_EQ(fan->fan->sharedMaterial(), fan->blurMaterial);
    const Quaternion before = fan->transform().localRotation();
    world.Frame(0.05);
    // The turn also shows that 400 is the top speed: with further acceleration this frame would
    // run at 420 °/s and turn 21 degrees, outside the tolerance.
    EXPECT_NEAR(Angle(before, fan->transform().localRotation()), 20, 0.1f) << "400 °/s for 0.05 s";

    supply.Switch(false, false);
    world.Advance(1, 0.05);
    EXPECT_NEAR(fan->Velocity(), 350, 0.01f) << "still turning, slowing at 50 °/s²";
    EXPECT_TRUE(fan->isBlur);
    world.Advance(1, 0.05);
    EXPECT_NEAR(fan->Velocity(), 300, 0.01f);
    EXPECT_FALSE(fan->isBlur) << "at 300 °/s the blur goes";
    EXPECT_EQ(fan->fan->sharedMaterial(), fan->normalMaterial);
    world.Advance(7, 0.05);
    // Seven more seconds at 50 °/s² would take off 350 from 300; the speed stops at zero and does
    // not turn negative.
    EXPECT_EQ(fan->Velocity(), 0);
}

TEST(Supply, TheHumFollowsTheFanAndAModelWithoutSoundStaysSilent) {
    for (bool sound : {true, false}) {
        test::World world;
        // The recorder exists before the supply is switched on, so the start of the hum is among
        // the events it counts.
        AudioRecorder audio(world.engine());
        component::FanSpin* fan = nullptr;
        auto& supply = MakeSupply(sound, &fan);
        world.Frame();
        auto& source = *supply.GetComponent<AudioSource>();
        supply.Switch(true, false);
        world.Advance(0.5);
        EXPECT_EQ(source.isPlaying(), sound);
        EXPECT_EQ(audio.Count(AudioEvent::Kind::Started, "hum"), sound ? 1 : 0);
        if (!sound) continue;
        // Volume is the share of the fan's top speed, about 0.5 after half a second. The tolerance
        // equals 8 °/s, which the fan gains in 0.02 s.
        EXPECT_NEAR(source.volume(), fan->Velocity() / 400, 0.02f);
        EXPECT_FLOAT_EQ(source.volume(), source.pitch());
        supply.Switch(false, false);
        // From about 200 °/s the fan needs four seconds to stop. After three it still turns at
        // roughly 50, and the six that follow are ample.
        world.Advance(3);
        EXPECT_TRUE(source.isPlaying()) << "the fan is still running down";
        EXPECT_LT(source.volume(), 0.7f);
        world.Advance(6);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(source.volume(), 0);
    }
}

TEST(Supply, AnOverloadBreaksItWithSparksThatGoAfterFourSeconds) {
    test::World world;
    Template spark("Spark", [] {
        auto go = GameObject::Make("Spark");
        go->transform().SetRotation(Euler(-90, 0, 0));
        return go;
    });
    auto& supply = MakeSupply(false);
    supply.spark = &spark;
    // The supply is turned by 45 degrees so that sparks inheriting its rotation would fail the
    // check below, although they are its children.
    supply.transform().SetRotation(Euler(0, 45, 0));
    supply.Overload();
    EXPECT_TRUE(supply.Damaged());
    GameObject* sparks = GameObject::FindByName("Spark");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->transform().parent(), &supply.transform());
    EXPECT_EQ(sparks->transform().position(), supply.transform().position());
    EXPECT_LT(Angle(sparks->transform().rotation(), Euler(-90, 0, 0)), 0.01f) << "the template's own rotation";
    // The Ref turns false once its object is destroyed, whereas the raw pointer could not be
    // tested after that.
    Ref<GameObject> alive(sparks);
    world.Advance(3.9);
    EXPECT_TRUE(alive);
    // This brings the total to 4.1 s, just past the lifetime, after the check at 3.9 s just before
    // it.
    world.Advance(0.2);
    EXPECT_FALSE(alive);
}

TEST(ConnectLine, FollowsItsEndsAndGoesWithEither) {
    test::World world;
    GameObject* a = world.Create("A");
    GameObject* b = world.Create("B");
    GameObject* go = world.Create("Line");
    auto& line = go->AddComponent<component::ConnectLine>();
    line.a = &a->transform();
    line.b = &b->transform();
    line.line = &go->AddComponent<LineRenderer>();
    a->transform().SetPosition({1, 2, 3});
    b->transform().SetPosition({-1, 0, 4});
    world.Frame();
    EXPECT_EQ(line.line->GetPosition(0), Vector3(1, 2, 3));
    EXPECT_EQ(line.line->GetPosition(1), Vector3(-1, 0, 4));
    Ref<GameObject> alive(go);
    Destroy(b);
    // Two frames give the line time to notice its missing end and its own removal time to take
    // effect.
    world.Frame();
    world.Frame();
    EXPECT_FALSE(alive);
}
