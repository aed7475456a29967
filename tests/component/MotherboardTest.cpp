/*
 * Runs a computer through its power button and through parts going in and out, and checks what the
 * board reports, which parts have power and what its system is told. The tests make the world,
 * then the main object, then a Computer whose slots are filled before the board is switched on.
 * Switching on checks the parts and the power budget. While the board runs, its system receives
 * button presses, faults and drive changes, and that system is gone from the board once the power
 * is off.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Computer.h"
#include "component/Device.h"
#include "frame/Localization.h"
#include "platform/core/Log.h"
#include "platform/scene/Find.h"
#include "platform/services/GameServices.h"
#include "platform/storage/Paths.h"

using namespace qx;
using namespace qx::platform;
using component::Hardware;
using component::HardwareType;
using test::Computer;

namespace {

// The start of the overload message; the test adds the draw in watts and the closing tag.
const char* kOverload = "<color=red>Supply Overload! (";

// Loads the text table and selects English, so that the notices can be compared word for word.
// Tests that expect message text create it before the world.
struct English {
    English() {
        frame::Localization::ReloadTable();
        frame::Localization::SetLanguage("EN");
    }
};

}  // namespace

TEST(Motherboard, StartUpChecksReportEveryFindingInOrder) {
    English english;
    struct Case {
        bool cpu, ram, supply;
        int coolers;
        const char* text;
        bool runs;
    };
    // The findings come in the order processor, memory, supply, cooler. A red one prevents the
    // start, while the orange cooler warning does not. The cooler is reported missing only when a
    // processor is there to need it: with no processor and no cooler, the first row has three
    // lines and no orange one.
    const Case cases[] = {
        {false, false, false, 0,
         "<color=red>Processor Missing!</color>\n<color=red>Ram Missing!</color>\n<color=red>Supply Missing!</color>\n", false},
        {true, false, false, 0,
         "<color=red>Ram Missing!</color>\n<color=red>Supply Missing!</color>\n<color=Orange>Cooler Missing!</color>\n", false},
        {true, true, false, 1, "<color=red>Supply Missing!</color>\n", false},
        {false, true, true, 0, "<color=red>Processor Missing!</color>\n", false},
        {true, true, true, 0, "<color=Orange>Cooler Missing!</color>\n", true},
        {true, true, true, 1, "", true},
    };
    for (const Case& c : cases) {
        test::World world;
        test::MakeMain();
        Computer pc(world);
        if (c.cpu) pc.AddCPU();
        // The count serves as a flag here: any value but zero adds one cooler.
        if (c.coolers) pc.AddCooler();
        if (c.ram) pc.AddRAM();
        if (c.supply) pc.AddSupply(500);
        pc.board.Switch();
        EXPECT_EQ(pc.board.LastNotice(), c.text);
        EXPECT_EQ(pc.board.Running(), c.runs) << c.text;
        // Power must agree with the running state in both directions, so a failed start may not
        // leave a part powered.
        for (Hardware* h : pc.board.GetAllHardwares(true)) EXPECT_EQ(h->Power(), c.runs) << h->gameObject().name();
    }
}

TEST(Motherboard, TwoProcessorsWithOneCoolerStartWithTheWarning) {
    English english;
    test::World world;
    test::MakeMain();
    test::BoardLayout layout;
    layout.processors = 2;
    Computer pc(world, layout);
    pc.AddCPU(0);
    pc.AddCPU(1);
    pc.AddCooler(0);
    pc.AddRAM();
    pc.AddSupply(1000);
    pc.board.Switch();
    EXPECT_TRUE(pc.board.Running());
    // One cooler is not enough for two processors, yet the shortage is still just a warning.
    EXPECT_EQ(pc.board.LastNotice(), "<color=Orange>Cooler Missing!</color>\n");
}

TEST(Motherboard, SuppliesOfExactlyTheDrawStartAndAnyLessBreaksThemAll) {
    English english;
    // The second pass needs a fresh world, and its half watt less is the smallest change that tips
    // the balance in this test.
    for (float spare : {0.0f, -0.5f}) {
        test::World world;
        test::MakeMain();
        test::BoardLayout layout;
        layout.supplies = 2;
        Computer pc(world, layout);
        pc.AddCPU();   // 65 W
        pc.AddCooler();  // 5 W
        pc.AddRAM();   // 5 W
        pc.AddGPU();   // 150 W
        auto drive = &pc.MakeDrive();
        ASSERT_TRUE(test::Insert(world, *drive, *pc.board.external.drive[0]));  // 5 W
        // The board's own draw is not part of the budget.
        pc.board.wattage = 1000;
        pc.AddSupply(100, 0);
        // The parts draw 65 + 5 + 5 + 150 + 5 = 230 W. With spare 0 the supplies give 100 + 130 =
        // 230 W, which is enough; with -0.5 they give 229.5 W, which is an overload.
        pc.AddSupply(130 + spare, 1);
        EXPECT_FLOAT_EQ(component::Motherboard::GetWattage(pc.board.GetAllHardwares(false)), 230);
        LogRecorder log;
        // The level is lowered to Debug just around Boot, so that the wattage line reaches the
        // recorder, and then put back to Info for what follows.
        Log::SetLevel(LogLevel::Debug);
        const std::string text = pc.board.Boot();
        Log::SetLevel(LogLevel::Info);
        EXPECT_TRUE(log.Contains("Wattage: 230"));
        if (spare == 0) {
            EXPECT_EQ(text, "");
            EXPECT_TRUE(pc.board.Running());
            continue;
        }
        // The message names the draw of 230 W and not the 229.5 W that the supplies offer.
        EXPECT_EQ(text, std::string(kOverload) + "230W)</color>");
        EXPECT_FALSE(pc.board.Running());
        for (auto* supply : pc.supplies) EXPECT_TRUE(supply->Damaged());
        // Damaged supplies stay in their slots but no longer count as hardware of their type.
        EXPECT_TRUE(pc.board.GetHardwares(HardwareType::Supply).empty());
        EXPECT_FALSE(pc.cpus[0]->Power());
    }
}

TEST(Motherboard, TheButtonOfARunningComputerGoesToItsSystem) {
    test::World world;
    test::MakeMain();
    Computer pc(world);
    pc.AddKit();
    pc.board.Switch();
    ASSERT_TRUE(pc.board.Running());
    test::ProbeSystem* system = pc.System();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->Board(), &pc.board);
    EXPECT_EQ(system->transform().parent(), &pc.board.transform());
    pc.board.Switch();
    // Read through the pointer taken earlier, because the board has already let go of its system
    // by now.
    EXPECT_EQ(system->powerClicks, 1);
    EXPECT_FALSE(pc.board.Running()) << "this system answers by powering off";
    EXPECT_EQ(pc.board.System(), nullptr);
    EXPECT_FALSE(pc.board.Power());
    EXPECT_FALSE(pc.cpus[0]->Power());
    EXPECT_EQ(pc.board.LastNotice(), "");
}

TEST(Motherboard, InHardcoreTheButtonSaysNothingButStillChecksAndOverloads) {
    test::World world;
    auto& main = test::MakeMain();
    main.hardcore = true;
    Computer pc(world);
    pc.AddCPU();
    pc.AddRAM();
    // The processor and memory draw 65 + 5 = 70 W against these 10 W, so the start must overload.
    // The missing cooler would also give a warning, which hardcore keeps silent.
    auto& supply = pc.AddSupply(10);
    pc.board.Switch();
    EXPECT_EQ(pc.board.LastNotice(), "");
    EXPECT_TRUE(supply.Damaged());
}

TEST(Motherboard, PartsChangingUnderARunningComputer) {
    struct Case {
        const char* change;
        bool stillRunning;
        int faults;
    };
    // Touching a processor or a supply stops the computer, even when a second one is added. Memory
    // and graphics changes leave it running and reach the system as one fault, and pulling a
    // cooler does neither.
    const Case cases[] = {
        {"pull processor", false, 0}, {"insert processor", false, 0}, {"break processor", false, 0},
        {"pull supply", false, 0},    {"insert supply", false, 0},    {"pull memory", true, 1},
        {"insert memory", true, 1},   {"insert graphics", true, 1},   {"pull cooler", true, 0},
    };
    for (const Case& c : cases) {
        test::World world;
        test::MakeMain();
        test::BoardLayout layout;
        layout.processors = 2;
        layout.supplies = 2;
        Computer pc(world, layout);
        pc.AddKit();
        pc.AddCooler(1);
        // Ample power, so that an inserted part cannot cause an overload and blur the reason for a
        // stop.
        pc.supplies[0]->wattage = 1000;
        auto& spareCpu = test::MakePart<component::CPU>("Spare", "CPU", {3, 0.1f, 3}, {0.04f, 0.01f, 0.04f}, 0, 0.05f);
        auto& spareSupply = test::MakePart<component::Supply>("Spare", "Supply", {3, 0.1f, 4}, {0.1f, 0.1f, 0.1f}, 500);
        auto& spareRam = test::MakePart<Hardware>("Spare", "RAM", {4, 0.1f, 3}, {0.01f, 0.03f, 0.03f});
        auto& spareGpu = test::MakePart<Hardware>("Spare", "GPU", {4, 0.1f, 4}, {0.15f, 0.02f, 0.04f});
        pc.board.Switch();
        ASSERT_TRUE(pc.board.Running());
        test::ProbeSystem* system = pc.System();
        // The row's text selects the action, so a new row needs a matching branch below; otherwise
        // nothing is changed and the checks run on an untouched computer.
        const std::string change = c.change;
        if (change == "pull processor") test::Pull(*pc.cpus[0]);
        if (change == "insert processor") {
            EXPECT_TRUE(test::Insert(world, spareCpu, *pc.board.external.CPU[1]));
        }
        if (change == "break processor") pc.cpus[0]->Damage();
        if (change == "pull supply") test::Pull(*pc.supplies[0]);
        if (change == "insert supply") {
            EXPECT_TRUE(test::Insert(world, spareSupply, *pc.board.external.supply[1]));
        }
        if (change == "pull memory") test::Pull(*pc.memory[0]);
        if (change == "insert memory") {
            EXPECT_TRUE(test::Insert(world, spareRam, *pc.board.external.RAM[1]));
        }
        if (change == "insert graphics") {
            EXPECT_TRUE(test::Insert(world, spareGpu, *pc.board.external.GPU[0]));
        }
        if (change == "pull cooler") test::Pull(*pc.coolers[0]);
        EXPECT_EQ(pc.board.Running(), c.stillRunning) << change;
        if (c.stillRunning) {
            // The system pointer is used only in this branch, since a stopped board no longer has
            // a system.
            EXPECT_EQ(system->faults, c.faults) << change;
        } else {
            EXPECT_FALSE(pc.cpus[0]->Power()) << change;
            EXPECT_EQ(pc.board.System(), nullptr) << change;
        }
    }
}

TEST(Motherboard, DrivesJoinAndLeaveTheRunningSystem) {
    test::World world;
    test::MakeMain();
    test::BoardLayout layout;
    layout.drives = 2;
    Computer pc(world, layout);
    pc.AddKit();
    auto& boot = pc.MakeDrive("Boot");
    ASSERT_TRUE(test::Insert(world, boot, *pc.board.external.drive[0]));
    // Room for the three drives of this test at 5 W each, two of which are plugged in while the
    // computer runs.
    pc.supplies[0]->wattage += 15;
    pc.board.Switch();
    ASSERT_TRUE(pc.board.Running());
    test::ProbeSystem* system = pc.System();
    ASSERT_EQ(system->AllStorage().size(), 1u);

    auto& stick = pc.MakeDrive("Stick");
    // The tag is set before the insertion, as it belongs to what makes this drive fit a usb slot.
    stick.gameObject().SetTag("USB");
    ASSERT_TRUE(test::Insert(world, stick, *pc.board.external.usb[0]));
    EXPECT_TRUE(stick.Power()) << "plugged into a running computer: powered at once";
    auto& second = pc.MakeDrive("Second");
    ASSERT_TRUE(test::Insert(world, second, *pc.board.external.drive[1]));
    ASSERT_EQ(system->AllStorage().size(), 3u);
    // The system lists drives in order of arrival, so the stick comes before the second drive; the
    // board below lists the same drives by slot, which puts the stick last.
    EXPECT_EQ(system->AllStorage()[1].get(), &stick);
    EXPECT_EQ(system->AllStorage()[2].get(), &second);
    // The board's order: drive slots, then usb.
    const auto drives = pc.board.GetHardwares(HardwareType::Drive);
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0], &boot);
    EXPECT_EQ(drives[1], &second);
    EXPECT_EQ(drives[2], &stick);

    test::Pull(stick);
    EXPECT_EQ(system->AllStorage().size(), 2u);
    EXPECT_EQ(system->faults, 0) << "only the boot drive is in use";
    test::Pull(boot);
    EXPECT_EQ(system->faults, 1);
    EXPECT_EQ(system->AllStorage().size(), 1u);
    EXPECT_TRUE(pc.board.Running()) << "the fault is the system's to answer";
}

TEST(Motherboard, TheChosenBootDriveComesFirst) {
    test::World world;
    test::MakeMain();
    test::BoardLayout layout;
    layout.drives = 2;
    Computer pc(world, layout);
    pc.AddKit();
    pc.supplies[0]->wattage += 10;
    auto& a = pc.MakeDrive("A");
    auto& b = pc.MakeDrive("B");
    ASSERT_TRUE(test::Insert(world, a, *pc.board.external.drive[0]));
    ASSERT_TRUE(test::Insert(world, b, *pc.board.external.drive[1]));
    pc.board.Switch();
    // Index 1 picks drive B from the board's drives. B moves to the front of the new system's
    // storage and A follows it.
    pc.board.SwitchSystem(1, &test::ProbeSystemTemplate());
    // The frame lets the new system start and the old one disappear, so the pointer is fetched
    // afterwards.
    world.Frame();
    test::ProbeSystem* system = pc.System();
    ASSERT_EQ(system->AllStorage().size(), 2u);
    EXPECT_EQ(system->AllStorage()[0].get(), &b);
    EXPECT_EQ(system->AllStorage()[1].get(), &a);
    EXPECT_EQ(FindObjectsOfType<test::ProbeSystem>().size(), 1u) << "the replaced system is gone";
}

TEST(Motherboard, ARestartComesOneSecondLaterWithoutAMessage) {
    test::World world;
    test::MakeMain();
    Computer pc(world);
    pc.AddKit();
    pc.board.Switch();
    // Created after the first start, so it records nothing but the restart.
    LogRecorder log;
    pc.board.PowerOff(true);
    EXPECT_FALSE(pc.board.Running());
    // Reads at 0.95 s and 1.05 s enclose the one-second delay.
    world.Advance(0.95);
    EXPECT_FALSE(pc.board.Running());
    world.Advance(0.1);
    EXPECT_TRUE(pc.board.Running());
    EXPECT_FALSE(log.Contains("notice:"));
    EXPECT_NE(pc.System(), nullptr);
}

TEST(Motherboard, ExplodingBreaksTheBoardAndItsCaseSwitchesItOff) {
    test::World world;
    test::MakeMain();
    Template blast("Blast", [] { return GameObject::Make("Blast"); });
    auto [go, computerCase] = test::Detached<component::Case>("Case", "Case", {0, 0, 0}, {0.5f, 0.05f, 0.5f}, 5);
    go->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // The case gets its slot while still detached, so the reference is in place by the time the
    // object goes live.
    computerCase->motherboard = &test::AddSlot(*go, "BoardSlot", "Motherboard", {0, 0.5f, 0}, {0.4f, 0.1f, 0.4f});
    test::Live(std::move(go));
    test::BoardLayout layout;
    // The board has to move into the case's slot here, so it must not be held in place as a
    // kinematic body.
    layout.kinematic = false;
    Computer pc(world, layout, {3, 0, 0});
    ASSERT_TRUE(test::Insert(world, pc.board, *computerCase->motherboard));
    pc.AddKit();
    pc.board.explode = &blast;
    pc.board.Switch();
    ASSERT_TRUE(pc.board.Running());
    pc.board.Explode();
    EXPECT_TRUE(pc.board.Damaged());
    EXPECT_FALSE(pc.board.Running());
    // Finding the object by name proves that the explosion made one from the template.
    EXPECT_NE(GameObject::FindByName("Blast"), nullptr);
}

TEST(Motherboard, AFirstStartWithinAMinuteEarnsTheAchievementOutsideExampleRooms) {
    const std::string data = Paths::DataFolder();
    for (bool example : {true, false}) {
        // Achievements and scores are kept under the data folder, so the test points it at a
        // temporary one and reloads the services. The original folder is put back after the loop.
        Paths::SetDataFolder(test::TempFolder("services"));
        GameServices::Reload();
        test::World world;
        auto& main = test::MakeMain();
        main.example = example;
        main.playTime = 42.5f;
        Computer pc(world);
        pc.AddKit();
        // Set again after the kit is in, so that the score rests on 42.5 s whatever time the
        // building took.
        main.playTime = 42.5f;
        pc.board.Switch();
        ASSERT_TRUE(pc.board.Running());
        EXPECT_EQ(GameServices::IsUnlocked("achievement_fast_builder"), !example);
        const auto scores = GameServices::Scores("leaderboard_fastest_build");
        EXPECT_EQ(scores.empty(), example);
        if (!scores.empty()) {
            // Scores are stored in milliseconds: 42.5 s becomes 42500.
            EXPECT_EQ(scores.front().value, 42500);
        }
    }
    Paths::SetDataFolder(data);
    GameServices::Reload();
}

TEST(Motherboard, ADeviceExactlyAtTheWirelessRangeIsOutOfIt) {
    test::World world;
    auto& main = test::MakeMain();
    Computer pc(world);
    auto device = [&](const std::string& name, Vector3 at) -> component::Device& {
        auto [go, item] = test::Detached<world::Item>(name, "Device", at, {0.1f, 0.1f, 0.1f});
        // A kinematic body does not fall, so the distances below still hold after the frame has
        // run.
        go->GetComponent<Rigidbody>()->SetIsKinematic(true);
        auto& d = go->AddComponent<component::Device>();
        // Ownership moves into the world, but the component itself stays where it is, so the
        // reference d remains valid.
        test::Live(std::move(go));
        return d;
    };
    // The default range is 3 and the limit is exclusive: 2.999 is found, 3 is not. The far device
    // lies straight up, so height counts towards the distance as well.
    auto& near = device("Near", {2.999f, 0, 0});
    auto& edge = device("Edge", {0, 0, 3});
    auto& far = device("Far", {0, 5, 0});
    world.Frame();
    const auto found = pc.board.FindWirelessDevices();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &near);
    EXPECT_EQ(pc.board.ConnectDevice<component::Device>(near.Id()), &near);
    // Knowing the id is not enough: connecting applies the same range as the search. An id that no
    // device has gives null too.
    EXPECT_EQ(pc.board.ConnectDevice<component::Device>(edge.Id()), nullptr);
    EXPECT_EQ(pc.board.ConnectDevice<component::Device>(far.Id()), nullptr);
    EXPECT_EQ(pc.board.ConnectDevice<component::Device>(12345), nullptr);
    pc.board.wirelessRange = 0;
    // With a range of 0 even the near device is out of reach.
    EXPECT_TRUE(pc.board.FindWirelessDevices().empty());
    (void)main;
}
