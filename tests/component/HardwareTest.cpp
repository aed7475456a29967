/*
 * Checks how parts take power, break, save themselves and report to the slot that holds them.
 * Power comes from two inputs, a board's main power and a count of generator fields, and damage
 * overrides both at the next Switch. The slot and generator tests run this on real physics, so
 * they advance the world after moving a part, while the simpler ones call Switch, Damage or a
 * collision handler directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HardwareRig.h"
#include "component/Breakable.h"
#include "component/CPU.h"
#include "component/EnableOnPower.h"
#include "component/Generator.h"
#include "frame/Localization.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

using namespace qx;
using namespace qx::platform;
using component::Hardware;
using component::HardwareSlot;

namespace {

// Notes every PowerChanged with what Power() read during it.
struct PowerLog {
    std::vector<std::pair<bool, bool>> changes;  // (new state, Power() during the event)
    Subscription sub;
    // The handler keeps the addresses of this log and of the part, so the log must not be copied
    // or moved while subscribed, and the part must still exist when it fires.
    explicit PowerLog(Hardware& h) {
        sub = h.PowerChanged.Subscribe([this, &h](bool on) { changes.emplace_back(on, h.Power()); });
    }
};

// The trigger box is given its size before the generator is added, so the field has its full
// extent from the first physics step.
component::Generator& MakeGenerator(test::World& world, Vector3 position, Vector3 size) {
    GameObject* go = world.Create("Generator");
    go->transform().SetPosition(position);
    auto& field = go->AddComponent<BoxCollider>();
    field.SetIsTrigger(true);
    field.SetSize(size);
    return go->AddComponent<component::Generator>();
}

}  // namespace

TEST(Hardware, PowerFollowsBothInputsAndIsRaisedBeforeItIsStored) {
    test::World world;
    auto& part = test::MakePart<Hardware>("Part", "GPU", {0, 1, 0}, {0.1f, 0.1f, 0.1f});
    PowerLog log(part);
    // The second argument picks the input: true counts a field, false sets main power. The count
    // goes 1, 1, 0 over these three calls while main power stays on from the second, so one event
    // is raised for the three of them.
    part.Switch(true, true);   // a field
    part.Switch(true, false);  // and the board
    part.Switch(false, true);  // the field goes: the board still feeds it
    EXPECT_TRUE(part.Power());
    part.Switch(false, false);
    EXPECT_FALSE(part.Power());
    part.Switch(false, true);  // a source leaving that never came cannot wrap the count round
    EXPECT_EQ(part.powerCount, 0);
    part.Switch(true, true);
    EXPECT_TRUE(part.Power());
    // Six calls give three events: on at the first field, off when main power goes with no field
    // left, and on again at the last call. In each pair the second value is the old state, since
    // Power() still reads it during the event.
    const std::vector<std::pair<bool, bool>> expected = {{true, false}, {false, true}, {true, false}};
    EXPECT_EQ(log.changes, expected);

    // Damage alone changes nothing; the next Switch of any kind yields off, and nothing turns it on.
    part.Damage();
    EXPECT_TRUE(part.Power());
    part.Switch(true, false);
    EXPECT_FALSE(part.Power());
    part.Switch(true, true);
    EXPECT_FALSE(part.Power());
    // The last entry is still the switch-off, so the refused Switch after it raised no event.
    EXPECT_EQ(log.changes.back(), std::make_pair(false, true));
    part.SetPower(true);  // the property itself does the same raise-then-store
    EXPECT_EQ(log.changes.back(), std::make_pair(true, false));
}

TEST(Hardware, InfoShowsTheSizeAndTheBrokenMark) {
    // The table is tab-separated, one column per language. The EN column holds German words so
    // that a text which skipped the lookup would show up as the bare key.
    frame::Localization::SetTableForTesting("Key\tEN\nBroken\tKaputt\nA drive\tEine Platte\n");
    frame::Localization::SetLanguage("EN");
    test::World world;
    auto& part = test::MakePart<Hardware>("Part", "Drive", {0, 1, 0}, {0.1f, 0.1f, 0.1f});
    part.info = "{A drive}";
    EXPECT_EQ(part.GetInfo(), "Eine Platte");
    // The capacity is shown divided by 1000, so 500000 reads 500GB; at zero, as above, the size
    // line is left out.
    part.capacity = 500000;
    EXPECT_EQ(part.GetInfo(), "Eine Platte\n500GB");
    part.Damage();
    EXPECT_EQ(part.GetInfo(), "Eine Platte\n500GB\n<color=red>Kaputt</color>");
    // The table is shared by the whole program, so it is taken back for the tests that follow.
    frame::Localization::SetTableForTesting(std::nullopt);
}

TEST(Hardware, DamageIsSavedAndComesBackWithTheClassEffect) {
    test::World world;
    auto& cpu = test::MakePart<component::CPU>("CPU", "CPU", {0, 1, 0}, {0.04f, 0.01f, 0.04f});
    // The burn is seen on a child's renderer, so the processor needs a cube to show it.
    GameObject* look = CreatePrimitive(PrimitiveType::Cube, "Surface", &cpu.transform());
    nlohmann::ordered_json data;
    cpu.glue = true;
    cpu.ToData(data);
    EXPECT_EQ(data.dump(), R"({"damaged":false,"glue":true})");
    cpu.Damage();
    // Emptied first, so the value read below can come just from the second save.
    data = nlohmann::ordered_json::object();
    cpu.ToData(data);
    EXPECT_EQ(data["damaged"], true);

    auto& copy = test::MakePart<component::CPU>("Copy", "CPU", {1, 1, 0}, {0.04f, 0.01f, 0.04f});
    GameObject* copyLook = CreatePrimitive(PrimitiveType::Cube, "Surface", &copy.transform());
    copy.FromData(data);
    EXPECT_TRUE(copy.Damaged());
    EXPECT_TRUE(copy.glue);
    // The colour is compared after 1.2 seconds, not at once. By then the processor broken by
    // Damage and the one broken by loading must both have reached their burned colour.
    world.Advance(1.2);
    EXPECT_EQ(copyLook->GetComponent<MeshRenderer>()->material()->color(), copy.burnedColor);
    EXPECT_EQ(look->GetComponent<MeshRenderer>()->material()->color(), cpu.burnedColor);

    auto& fresh = test::MakePart<Hardware>("Fresh", "GPU", {2, 1, 0}, {0.1f, 0.1f, 0.1f});
    // A save without the keys loads without throwing and leaves the part whole.
    fresh.FromData(nlohmann::ordered_json::object());
    EXPECT_FALSE(fresh.Damaged());
}

TEST(HardwareSlot, ABrokenPartHangsUnreadyAndAPartBreakingInItIsAnnounced) {
    test::World world;
    auto& board = test::MakeBoard({0, 0, 0});
    HardwareSlot& slot = *board.external.GPU[0];
    std::vector<std::string> events;
    auto a = slot.onChanged.Subscribe([&] { events.push_back(slot.Ready() ? "ready" : "unready"); });
    auto b = slot.HardwareConnected.Subscribe([&](Hardware* h) { events.push_back("connected " + h->gameObject().name()); });
    auto c = slot.HardwareDisconnected.Subscribe([&](Hardware* h) {
        // Records whether the slot still names the part during the event, so a listener can rely
        // on Hardware() until the handlers return.
        events.push_back("disconnected " + h->gameObject().name() + (slot.Hardware() == h ? " (still named)" : ""));
    });

    auto& broken = test::MakePart<Hardware>("Broken", "GPU", {2, 0.1f, 0}, {0.1f, 0.02f, 0.04f});
    broken.Damage();
    ASSERT_TRUE(test::Insert(world, broken, slot));
    EXPECT_FALSE(slot.Ready());
    // The broken part hangs in the slot, yet the slot does not name it and raised none of the
    // three events.
    EXPECT_EQ(slot.Hardware(), nullptr);
    EXPECT_TRUE(events.empty());
    // The slot stays switched on after the broken part is pulled, which is why the card inserted
    // later gets power on arrival.
    slot.Switch(true);
    EXPECT_FALSE(broken.Power());
    test::Pull(broken);
    // Lets physics see the old part leave before the next one is pushed in.
    world.Advance(0.1);

    auto& card = test::MakePart<Hardware>("Card", "GPU", {2, 0.1f, 1}, {0.1f, 0.02f, 0.04f});
    ASSERT_TRUE(test::Insert(world, card, slot));
    EXPECT_TRUE(card.Power()) << "a powered slot powers what arrives";
    card.Damage();
    EXPECT_FALSE(card.Power());
    EXPECT_FALSE(slot.Ready());
    // onChanged comes before the connected or disconnected event, so Ready() already has its new
    // value when those are raised.
    const std::vector<std::string> expected = {"ready", "connected Card", "unready", "disconnected Card (still named)"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(slot.isUsing) << "a broken part stays attached until removed";
}

TEST(Generator, PowersPartsInItsFieldWithoutABoard) {
    test::World world;
    auto& board = test::MakeBoard({0, 0, 0});
    auto& gpu = test::MakePart<Hardware>("Card", "GPU", {2, 0.1f, 0}, {0.1f, 0.02f, 0.04f}, 100);
    ASSERT_TRUE(test::Insert(world, gpu, *board.external.GPU[0]));
    // A field made around parts already there: they register as entering.
    auto& generator = MakeGenerator(world, {0, 0, 0}, {3, 1, 3});
    // Entering is noticed by the physics step, so time must pass before the power is checked.
    world.Advance(0.1);
    EXPECT_TRUE(gpu.Power());
    EXPECT_TRUE(board.Power()) << "the board itself is a part in the field";
    EXPECT_EQ(gpu.powerCount, 1);

    // The board starting and stopping leaves it powered by the field.
    board.external.GPU[0]->Switch(true);
    // The slot works the main input and the field the count, so switching the slot off leaves the
    // count at 1 and the card on.
    board.external.GPU[0]->Switch(false);
    EXPECT_TRUE(gpu.Power());

    auto& loose = test::MakePart<Hardware>("Loose", "RAM", {0.5f, 0.2f, 0.5f}, {0.05f, 0.05f, 0.05f});
    world.Advance(0.1);
    EXPECT_TRUE(loose.Power());
    // The field is 3 wide around the origin and so ends at x = 1.5; at x = 10 the part is well
    // outside.
    loose.GetComponent<Rigidbody>()->SetPosition({10, 0.2f, 0});
    world.Advance(0.1);
    EXPECT_FALSE(loose.Power()) << "out of the field and no board";
    EXPECT_EQ(loose.powerCount, 0);

    // The board holds it on main power: leaving the field keeps it on while the board runs.
    board.external.GPU[0]->Switch(true);
    // Disabling lets go of the parts at once, with no physics step between. The card stays on
    // because its slot was switched on just before.
    generator.SetEnabled(false);
    EXPECT_TRUE(gpu.Power());
    EXPECT_TRUE(generator.hardwares.empty());
    board.external.GPU[0]->Switch(false);
    EXPECT_FALSE(gpu.Power());
    generator.SetEnabled(true);
    // Parts already inside are found again by the next physics steps, as if they had just entered.
    world.Advance(0.1);
    EXPECT_TRUE(gpu.Power());
}

TEST(Breakable, AKnockAtTheLimitBreaksThePartOnceWithOneSound) {
    struct Case {
        float impulse;
        bool breaks;
    };
    // The limit is 20 and counts as a break: 19.9 leaves the part whole, 20 breaks it. Each case
    // gets its own world and recorder, so no sound carries over.
    for (const Case& c : {Case{19.9f, false}, Case{20, true}, Case{80, true}}) {
        test::World world;
        AudioRecorder audio(world.engine());
        auto [go, part] = test::Detached<Hardware>("Disk", "Drive", {0, 1, 0}, {0.1f, 0.03f, 0.1f});
        go->AddComponent<AudioSource>();
        auto& breakable = go->AddComponent<component::Breakable>();
        breakable.breakSound = AudioClip::FromSamples("crack", std::vector<float>(441, 0.1f), 1, 44100);
        test::Live(std::move(go));
        world.Frame();
        Collision knock;
        knock.impulse = {0, c.impulse, 0};
        breakable.OnCollisionEnter(knock);
        // The second knock meets a part that is already broken and must not play the sound again.
        breakable.OnCollisionEnter(knock);
        world.Frame();
        EXPECT_EQ(part->Damaged(), c.breaks) << c.impulse;
        EXPECT_EQ(audio.Count(AudioEvent::Kind::Started, "crack"), c.breaks ? 1 : 0) << c.impulse;
    }
}

TEST(Breakable, AFallOntoTheFloorBreaksAHeavyPartAndASoftLandingDoesNot) {
    for (float height : {0.02f, 3.0f}) {
        test::World world;
        GameObject* floor = world.Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>().SetSize({10, 1, 10});
        // The floor's top is at y = 0 and half the disk's thickness is 0.015, so height is the
        // free drop. From 3 units it lands at about 7.7 a second, which with mass 4 is an impulse
        // near 31 and over the limit of 20; from 0.02 it is about 2.5.
        auto [go, part] = test::Detached<Hardware>("Disk", "Drive", {0, 0.015f + height, 0}, {0.1f, 0.03f, 0.1f}, 4.0f);
        go->AddComponent<component::Breakable>();
        test::Live(std::move(go));
        world.Advance(2);
        EXPECT_EQ(part->Damaged(), height > 1) << height;
    }
}

TEST(EnableOnPower, ShowsItsObjectExactlyWhileThePartIsPowered) {
    test::World world;
    auto [go, part] = test::Detached<Hardware>("Out", "Output", {0, 1, 0}, {0.1f, 0.1f, 0.1f});
    GameObject* lamp = go->CreateChild("Lamp");
    GameObject* holder = go->CreateChild("Holder");
    // The component sits on a child without hardware of its own, so it has to follow the part on
    // the object above.
    auto& show = holder->AddComponent<component::EnableOnPower>();
    show.obj = lamp;
    // The lamp starts hidden, so seeing it on below proves that the power event showed it.
    lamp->SetActive(false);
    test::Live(std::move(go));
    part->Switch(true, false);
    EXPECT_TRUE(lamp->activeSelf());
    part->Switch(false, false);
    EXPECT_FALSE(lamp->activeSelf());
}
