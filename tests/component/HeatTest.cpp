/*
 * Runs processors, coolers, nitrogen containers, the refill tank and the room's air conditioner in
 * simulated time and checks temperatures and amounts against worked values. A powered processor
 * heats, a probe repeated about twice a second looks for a cooler above it, and heat then passes
 * to that cooler and on to the room. The room temperature is one static value shared by the whole
 * program, so the tests that depend on it hold a NormalRoom. The last test covers the sloshing of
 * a liquid's surface.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Computer.h"
#include "component/AirConditioner.h"
#include "component/ContainerCooler.h"
#include "component/Generator.h"
#include "component/Liquid.h"
#include "component/LiquidNitrogenTank.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Find.h"
#include "platform/services/GameServices.h"

using namespace qx;
using namespace qx::platform;
using component::AirConditioner;
using test::Computer;

namespace {

// °C: how far a reading between physics steps may lie from the continuous model's value.
constexpr float kStepSpread = 1.25f;

// The room at its normal temperature for each test.
struct NormalRoom {
    // Set on entry and again on exit, so neither an earlier test nor one that fails halfway leaves
    // its room temperature to the next.
    NormalRoom() { AirConditioner::temperature = AirConditioner::NormalTemperature; }
    ~NormalRoom() { AirConditioner::temperature = AirConditioner::NormalTemperature; }
};

component::ContainerCooler& MakeContainer(Computer& pc, float loss = 0) {
    auto& pot = test::MakePart<component::ContainerCooler>("Pot", "Cooler", pc.Aside(), {0.06f, 0.04f, 0.06f}, 0, 0.5f);
    // Set before the insertion, which may let time pass. With a loss of 0 the nitrogen does not
    // boil away, so the container keeps a steady temperature.
    pot.loss = loss;
    EXPECT_TRUE(test::Insert(pc.world, pot, *pc.board.external.CPU_fan[0]));
    return pot;
}

// A running computer with a processor and whatever sits in its cooler slot.
void PowerOn(Computer& pc) {
    pc.AddCPU();
    pc.AddRAM();
    // Far more than the 70 that processor and memory draw, so a cooler of any kind used here fits
    // in too.
    pc.AddSupply(1000);
    pc.board.Switch();
    // A failed ASSERT leaves just this helper; the calling test would go on with the computer off.
    ASSERT_TRUE(pc.board.Running());
}

// The tank's lid on a hinge along its left edge, weightless so that it stays where it is put.
Rigidbody& MakeLid(test::World& world, component::LiquidNitrogenTank& tank) {
    GameObject* lid = world.Create("Lid");
    // The tank is 0.5 high, so its top is 0.25 above its centre; the lid's half thickness of 0.01
    // puts its centre at 0.26, lying flat on the rim.
    lid->transform().SetPosition(tank.transform().position() + Vector3(0, 0.26f, 0));
    lid->AddComponent<BoxCollider>().SetSize({0.4f, 0.02f, 0.4f});
    auto& body = lid->AddComponent<Rigidbody>();
    body.SetMass(0.5f);
    body.SetUseGravity(false);
    auto& hinge = lid->AddComponent<HingeJoint>();
    hinge.SetConnectedBody(tank.GetComponent<Rigidbody>());
    hinge.SetAxis({0, 0, 1});
    // The lid is 0.4 wide, so -0.2 on x is its edge; turning about z swings the other side up.
    hinge.SetAnchor({-0.2f, 0, 0});
    // The tank is given the hinge, not the lid's body, as its cover.
    tank.cover = &hinge;
    return body;
}

}  // namespace

TEST(Heat, AProcessorWithoutACoolerBurnsAfterAboutFiveAndAHalfSeconds) {
    NormalRoom room;
    test::World world;
    test::MakeMain();
    Computer pc(world);
    PowerOn(pc);
    component::CPU& cpu = *pc.cpus[0];
    EXPECT_FALSE(cpu.cooling);
    // The two steps bracket the moment: still whole after 5.6 seconds, burnt by 5.8.
    world.Advance(5.6);
    EXPECT_FALSE(cpu.Damaged());
    EXPECT_GT(cpu.temperature, 145);
    world.Advance(0.2);
    EXPECT_TRUE(cpu.Damaged()) << cpu.temperature;
    EXPECT_FALSE(pc.board.Running()) << "the burnt processor's slot takes the power";
    EXPECT_TRUE(GameServices::IsUnlocked("achievement_burnt_processor"));
    // Burnt and unpowered, it drifts back to the room.
    const float hot = cpu.temperature;
    world.Advance(2);
    // Damage ends the heating, so the temperature must fall by more than 20 degrees within two
    // seconds.
    EXPECT_LT(cpu.temperature, hot - 20);
}

TEST(Heat, AnAirCoolerSettlesAtThirtyWithTheProcessorAtThirtySix) {
    NormalRoom room;
    test::World world;
    test::MakeMain();
    Computer pc(world);
    // Fitted before the power comes on, so the processor does not heat up alone first.
    pc.AddCooler();
    PowerOn(pc);
    // Probes are half a second apart, so 0.6 seconds is sure to contain one.
    world.Advance(0.6);
    EXPECT_TRUE(pc.cpus[0]->cooling) << "the probe finds the cooler right above";
    world.Advance(15);
    // The worked values are the model's in continuous time. Read between steps at 50 a second,
    // the processor shows 1.2 °C less: one step's heating and its transfer lie between.
    EXPECT_NEAR(pc.coolers[0]->temperature, 30, 0.05);
    // The processor settles where the heat it makes equals what it passes on, here 6 degrees above
    // its cooler. The reading may be about 1.2 lower, which the allowance of 1.25 just covers.
    EXPECT_NEAR(pc.cpus[0]->temperature, 36, kStepSpread);
    EXPECT_FALSE(pc.cpus[0]->Damaged());
}

TEST(Heat, LiquidNitrogenHoldsTheProcessorNearMinusOneHundredSixty) {
    NormalRoom room;
    test::World world;
    test::MakeMain();
    Computer pc(world);
    auto& pot = MakeContainer(pc);
    PowerOn(pc);
    world.Advance(15);
    EXPECT_NEAR(pot.temperature, -166, 0.5);
    // The same 6 degrees lie between the two as with the air cooler, from -166 to -160, since the
    // processor makes the same heat.
    EXPECT_NEAR(pc.cpus[0]->temperature, -160, kStepSpread);
}

TEST(Heat, AnUnpoweredProcessorDoesNotHeatButStillCools) {
    NormalRoom room;
    test::World world;
    Computer pc(world);
    auto& cpu = pc.AddCPU();
    // Set by hand, since a processor without power would not get this warm by itself.
    cpu.temperature = 80;
    world.Advance(3);
    EXPECT_LT(cpu.temperature, 80);
    EXPECT_GT(cpu.temperature, 20);
    auto& cooler = pc.AddCooler();
    world.Advance(10);
    // With no heat being made the two end at the same temperature; the 6 degrees of a running
    // processor are gone.
    EXPECT_NEAR(cpu.temperature, cooler.temperature, 0.5);
    EXPECT_LT(cpu.temperature, 40);
}

TEST(Heat, AProcessorInAGeneratorsFieldHeatsWithItsComputerOff) {
    NormalRoom room;
    test::World world;
    Computer pc(world);
    auto& cpu = pc.AddCPU();
    GameObject* field = world.Create("Field");
    field->AddComponent<BoxCollider>().SetIsTrigger(true);
    // The field is centred on the origin, where the board stands, and reaches 1 unit to each side,
    // so it covers the processor in its slot.
    field->GetComponent<BoxCollider>()->SetSize({2, 1, 2});
    field->AddComponent<component::Generator>();
    world.Advance(1);
    // No supply was fitted and the board never switched on, so the field alone powers and heats
    // the processor.
    EXPECT_FALSE(pc.board.Running());
    EXPECT_TRUE(cpu.Power());
    EXPECT_GT(cpu.temperature, 40);
}

TEST(Heat, ACoolerTiltedAwayStopsCountingWithinHalfASecond) {
    NormalRoom room;
    test::World world;
    test::MakeMain();
    Computer pc(world);
    auto& cooler = pc.AddCooler();
    PowerOn(pc);
    world.Advance(0.6);
    ASSERT_TRUE(pc.cpus[0]->cooling);
    test::Pull(cooler);
    // Moved up and well to the side, so that it no longer lies straight above the processor.
    cooler.GetComponent<Rigidbody>()->SetPosition(pc.board.transform().position() + Vector3(0.1f, 0.3f, 0.5f));
    // Just over one probe interval, so whatever the phase, a probe has run since the cooler was
    // moved.
    world.Advance(0.51);
    EXPECT_FALSE(pc.cpus[0]->cooling);
    EXPECT_EQ(pc.cpus[0]->cooler.get(), nullptr);
}

// Models whose origin lies on the processor's underside start the probe on its own surface.
TEST(Heat, TheProbeLooksPastTheProcessorsOwnSurface) {
    NormalRoom room;
    test::World world;
    test::MakeMain();
    Computer pc(world);
    PowerOn(pc);
    pc.AddCooler();
    for (float lift : {0.005f, -0.005f}) {
        // The box is 0.01 thick, so a shift of 0.005 up puts the origin on its underside and 0.005
        // down puts it on its top.
        pc.cpus[0]->GetComponent<BoxCollider>()->SetCenter({0, lift, 0});
        // Eight probes in a row, so one that met the processor's own box and lost the cooler would
        // be caught.
        for (int probe = 0; probe < 8; ++probe) {
            world.Advance(0.5);
            ASSERT_TRUE(pc.cpus[0]->cooling) << "surface " << lift << ", probe " << probe;
        }
    }
}

TEST(Heat, AirCoolersCoolSlowlyUnpoweredAndBurnAtTheirLimit) {
    NormalRoom room;
    test::World world;
    auto& cooler = test::MakePart<component::Cooler>("Cooler", "Cooler", {0, 1, 0}, {0.06f, 0.04f, 0.06f});
    cooler.GetComponent<Rigidbody>()->SetIsKinematic(true);
    cooler.temperature = 120;
    world.Advance(1);
    // Without power the gap to the room shrinks by a tenth of itself each second: of 100 degrees
    // above 20 about 90.5 remain, so the cooler reads near 110.5.
    EXPECT_NEAR(cooler.temperature, 20 + 100 * std::exp(-0.1f), 0.3f);
    cooler.Switch(true, false);
    world.Advance(1);
    // Powered, it sheds in one second what would take far longer at the slow rate: from about 110
    // to under 30.
    EXPECT_LT(cooler.temperature, 30);
    cooler.temperature = 200;  // still 150 or more after one step of cooling
    world.Advance(0.05);
    EXPECT_TRUE(cooler.Damaged());
}

TEST(Heat, ATiltedContainerSpillsToItsTiltAndAnUpsideDownOneEmptiesAndWarms) {
    NormalRoom room;
    test::World world;
    auto [go, pot] = test::Detached<component::ContainerCooler>("Pot", "Cooler", {0, 1, 0}, {0.06f, 0.04f, 0.06f});
    go->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* vapour = go->CreateChild("Vapour");
    pot->particle = &vapour->AddComponent<ParticleSystem>();
    pot->loss = 0.01f;
    test::Live(std::move(go));
    world.Advance(1);
    // A loss of 0.01 a second takes a full container to 0.99 after one second.
    EXPECT_NEAR(pot->amount, 0.99f, 0.002f);
    EXPECT_TRUE(pot->particle->isEmitting());
    // The container holds at most the cosine of its tilt: cos 60° is 0.5, so the rest is gone
    // after a single frame.
    pot->transform().SetRotation(Euler(0, 0, 60));  // half upright
    world.Frame();
    EXPECT_NEAR(pot->amount, 0.5f, 0.01f);
    world.Advance(2);
    EXPECT_LT(pot->temperature, -150);
    // Upside down the cosine is -1, so nothing can stay in; the amount may end at zero or below,
    // and the text still shows 0%.
    pot->transform().SetRotation(Euler(180, 0, 0));
    world.Frame();
    EXPECT_LE(pot->amount, 0);
    EXPECT_FALSE(pot->particle->isEmitting());
    const float cold = pot->temperature;
    world.Advance(2);
    EXPECT_GT(pot->temperature, cold + 5) << "empty, it warms towards the room at its slow rate";
    EXPECT_EQ(pot->GetInfo(), "\n0%");

    // Without gravity the tilt spills nothing.
    Physics::SetGravity(Vector3(0));
    // The container is still upside down here, so with gravity on it would empty in one frame.
    // Just the steady loss remains, about 0.005 in half a second.
    pot->amount = 0.8f;
    world.Advance(0.5);
    EXPECT_GT(pot->amount, 0.7f);
    // Gravity belongs to the whole program, so it is put back for the tests that follow.
    Physics::SetGravity(Vector3(0, -9.81f, 0));
}

TEST(Heat, AnOpenTankRefillsAContainerHeldInItsRange) {
    NormalRoom room;
    test::World world;
    auto [tankGo, tank] = test::Detached<component::LiquidNitrogenTank>("Tank", "Tank", {0, 0.25f, 0}, {0.4f, 0.5f, 0.4f}, 10);
    tankGo->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* steam = tankGo->CreateChild("Steam");
    tank->particle = &steam->AddComponent<ParticleSystem>();
    // The steam must not start by itself, or seeing it later would not prove that the open lid
    // started it.
    tank->particle->main.playOnAwake = false;
    GameObject* range = tankGo->CreateChild("Refill");
    range->SetTag("LiquidNitrogenTank");
    // The tank's centre is at y = 0.25, so the range is centred at 0.75, exactly where the
    // container is held.
    range->transform().SetLocalPosition({0, 0.5f, 0});
    auto& zone = range->AddComponent<BoxCollider>();
    zone.SetIsTrigger(true);
    zone.SetSize({0.4f, 0.4f, 0.4f});
    // Starts inactive; the tank is what switches it on once its lid is open.
    range->SetActive(false);
    tank->refillRange = range;
    test::Live(std::move(tankGo));
    // The lid, on a hinge along the tank's back edge.
    Rigidbody& lid = MakeLid(world, *tank);
    world.Advance(0.5);
    EXPECT_FALSE(range->activeSelf());

    auto [potGo, pot] = test::Detached<component::ContainerCooler>("Pot", "Cooler", {0, 0.75f, 0}, {0.06f, 0.04f, 0.06f});
    potGo->GetComponent<Rigidbody>()->SetIsKinematic(true);
    pot->amount = 0.2f;
    test::Live(std::move(potGo));
    world.Advance(0.3);
    EXPECT_FLOAT_EQ(pot->amount, 0.2f) << "a closed tank refills nothing";

    // At 2 radians a second for 0.3 seconds the lid opens by about 0.6 radians, some 34 degrees.
    // Nothing pulls it shut, as it has no weight.
    lid.SetAngularVelocity({0, 0, 2});
    world.Advance(0.3);
    EXPECT_TRUE(range->activeSelf());
    EXPECT_TRUE(tank->particle->isEmitting());
    // The range has just become active around a container already inside it; a few more physics
    // steps let that register and the refill happen.
    world.Advance(0.1);
    EXPECT_FLOAT_EQ(pot->amount, 1);

    nlohmann::ordered_json data;
    pot->amount = 0.25f;
    pot->ToData(data);
    // The container writes its own key ahead of those of its base class.
    EXPECT_EQ(data.begin().key(), "amount");
    // 0.25 has an exact binary form, so the float comes through JSON unchanged and can be compared
    // for equality.
    EXPECT_EQ(data["amount"], 0.25);
    pot->amount = 1;
    pot->FromData(data);
    EXPECT_FLOAT_EQ(pot->amount, 0.25f);
    EXPECT_THROW(pot->FromData(nlohmann::ordered_json::object()), std::exception) << "\"amount\" is required";
}

TEST(AirConditioner, TheSliderSpansMinusTwentyToThirtyWhileOnAndTheRoomIsNormalWhileOff) {
    NormalRoom room;
    test::World world;
    GameObject* go = world.Create("AC");
    GameObject* knob = go->CreateChild("Knob");
    knob->transform().SetLocalPosition({0.3f, 0, 0.1f});
    auto& ac = go->AddComponent<AirConditioner>();
    ac.sliderTransform = &knob->transform();
    EXPECT_EQ(AirConditioner::instance(), &ac);
    struct Case {
        bool on;
        float f;
        float room;
        bool snow;
        float knobY;
    };
    // While on, the room is -20 + 50 f and the knob stands at -0.53 + 0.75 f: f = 0.2 gives -10
    // and -0.38. It snows at -10 but not at -7.5. Off, the room is 20 whatever the slider says,
    // and -3 is clamped to 0.
    const Case cases[] = {
        {true, 0, -20, true, -0.53f}, {true, 1, 30, false, 0.22f}, {true, 0.2f, -10, true, -0.38f},
        {true, 0.25f, -7.5f, false, -0.3425f}, {false, 0, 20, false, -0.53f}, {true, -3, -20, true, -0.53f},
    };
    for (const Case& c : cases) {
        ac.SetPower(c.on);
        ac.ChangeTemperature(c.f);
        EXPECT_FLOAT_EQ(AirConditioner::temperature, c.room) << c.f;
        EXPECT_EQ(ac.snowing, c.snow) << c.f;
        EXPECT_NEAR(knob->transform().localPosition().y, c.knobY, 1e-5f);
        EXPECT_EQ(knob->transform().localPosition().x, 0.3f);
    }
}

TEST(AirConditioner, SnowRisesOverFiveSecondsWithOneSoundAndMeltsAway) {
    NormalRoom room;
    test::World world;
    GameObject* go = world.Create("AC");
    auto& ac = go->AddComponent<AirConditioner>();
    GameObject* snowLayer = world.Create("Snow");
    // The layer climbs 2 units in 5 seconds, from -7.5 to -5.5, so after 2.5 seconds it is at
    // -6.5.
    snowLayer->transform().SetPosition({1, -7.5f, 2});
    snowLayer->SetActive(false);
    ac.snow = snowLayer;
    GameObject* smokeGo = go->CreateChild("Smoke");
    ac.smoke = &smokeGo->AddComponent<ParticleSystem>();
    GameObject* flakes = go->CreateChild("Flakes");
    ac.snowParticle = &flakes->AddComponent<ParticleSystem>();
    // Stopped by hand, so that finding them emitting later shows the air conditioner started them.
    ac.snowParticle->Stop();
    ac.smoke->Stop();
    GameObject* buttonGo = go->CreateChild("Button");
    (void)buttonGo;

    ac.ChangeTemperature(0);
    EXPECT_FALSE(ac.snowing) << "off: the room stays normal";
    // The slider position set while off was kept: switching on applies it, and at -20 it snows at
    // once.
    ac.Switch();
    EXPECT_TRUE(ac.Power());
    EXPECT_TRUE(ac.smoke->isEmitting());
    EXPECT_NEAR(ac.smoke->main.startColor.a, 50.0f / 255, 1e-6f);
    EXPECT_TRUE(ac.snowing);
    EXPECT_TRUE(snowLayer->activeSelf());
    EXPECT_TRUE(ac.snowParticle->isEmitting());
    world.Advance(2.5);
    EXPECT_NEAR(snowLayer->transform().position().y, -6.5f, 0.05f);
    EXPECT_FALSE(ac.soundPlayed);
    world.Advance(2.6);
    // The rise stops exactly at the top although 5.1 seconds have passed, and the sound comes at
    // that point, not at the halfway check above.
    EXPECT_FLOAT_EQ(snowLayer->transform().position().y, -5.5f);
    EXPECT_TRUE(ac.soundPlayed);
    EXPECT_EQ(snowLayer->transform().position().x, 1);

    ac.Switch();
    EXPECT_FALSE(ac.snowing);
    EXPECT_FALSE(ac.soundPlayed);
    EXPECT_FALSE(ac.smoke->isEmitting());
    EXPECT_FLOAT_EQ(AirConditioner::temperature, 20);
    // Melting takes the same 5 seconds as rising: the layer is still there at 4.9 and hidden by
    // 5.2.
    world.Advance(4.9);
    EXPECT_TRUE(snowLayer->activeSelf());
    world.Advance(0.3);
    EXPECT_FALSE(snowLayer->activeSelf());
}

TEST(Liquid, SloshesWhileItsContainerMovesWithinItsLimitAndSettles) {
    test::World world;
    GameObject* go = CreatePrimitive(PrimitiveType::Cylinder, "Surface");
    auto& liquid = go->AddComponent<component::Liquid>();
    liquid.fillAmount = 0.7f;
    world.Advance(0.5);
    auto& mat = *go->GetComponent<MeshRenderer>()->material();
    // A container at rest has no wobble at all, so whatever appears later comes from the movement
    // below.
    EXPECT_EQ(liquid.WobbleX(), 0);
    EXPECT_FLOAT_EQ(mat.GetFloat("_FillAmount"), 0.7f);
    float most = 0;
    for (int i = 0; i < 30; ++i) {
        // Moving and turning a little in each of 30 frames gives the liquid a steady push on both
        // axes.
        go->transform().Translate({0.05f, 0, 0.03f}, Space::World);
        go->transform().Rotate({0, 0, 4});
        world.Frame();
        // Keeps the largest swing to either side on either axis, since the wobble changes sign as
        // it sloshes.
        most = std::max({most, std::fabs(liquid.WobbleX()), std::fabs(liquid.WobbleZ())});
    }
    EXPECT_GT(most, 0.005f);
    EXPECT_LE(most, liquid.MaxWobble);
    // The material must hold the same values the component reports for this frame, as the surface
    // is drawn from them.
    EXPECT_FLOAT_EQ(mat.GetFloat("_WobbleX"), liquid.WobbleX());
    EXPECT_FLOAT_EQ(mat.GetFloat("_WobbleZ"), liquid.WobbleZ());
    world.Advance(8);
    // With the container still, eight seconds are enough for the swing to die down to almost
    // nothing.
    EXPECT_LT(std::fabs(liquid.WobbleX()), 0.001f);
    EXPECT_LT(std::fabs(liquid.WobbleZ()), 0.001f);
}
