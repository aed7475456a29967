/*
 * Tests the catalogue's computer parts at three levels: each model on its own, which parts fit
 * which hosts, and whole computers that must run. Fit is decided by a match code that a part
 * carries and a slot accepts, grouped by slot names such as "CPU" or "RAM". The full builds put
 * parts in through the slots, let physics settle, switch the case on and then compare positions
 * and temperatures. Each test, and each full build, gets its own bench, so nothing is left over
 * from an earlier one.
 */
#include <gtest/gtest.h>

#include "CatalogueBench.h"

#include <map>
#include <set>

#include "component/AirConditioner.h"
#include "component/Breakable.h"
#include "component/CPU.h"
#include "component/Case.h"
#include "component/ContainerCooler.h"
#include "component/Cooler.h"
#include "component/FanSpin.h"
#include "component/Generator.h"
#include "component/HardwareSlot.h"
#include "component/LiquidNitrogenTank.h"
#include "component/Motherboard.h"
#include "component/Supply.h"
#include "component/software/os/ComputerSystem.h"
#include "content/Catalogue.h"
#include "content/Content.h"
#include "frame/Main.h"
#include "platform/audio/Audio.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Find.h"
#include "platform/scene/Resources.h"
#include "support/SlotInsert.h"
#include "support/World.h"

using namespace qx;
using namespace qx::platform;
using namespace qx::component;

namespace {

// Only entries of these kinds are looked at by the first test. A new kind of hardware goes
// unchecked until it is listed here.
const char* const kHardwareKinds[] = {"case", "motherboard", "processor", "airCooler", "nitrogenContainer",
                                      "nitrogenTank", "part", "output", "supply", "generator", "airConditioner"};

bool IsHardwareKind(const std::string& kind) {
    for (const char* k : kHardwareKinds)
        if (kind == k) return true;
    return false;
}

using Bench = test::CatalogueBench;

// The kinds "part" and "output" have no line of their own and fall through to the last one, which
// asks only for the common hardware base. The generator is looked for among the children as well,
// since its component need not sit on the model's root.
bool HasItsClass(const std::string& k, const GameObject& go) {
    if (k == "case") return go.GetComponent<Case>();
    if (k == "motherboard") return go.GetComponent<Motherboard>();
    if (k == "processor") return go.GetComponent<CPU>();
    if (k == "airCooler") return go.GetComponent<Cooler>();
    if (k == "nitrogenContainer") return go.GetComponent<ContainerCooler>();
    if (k == "nitrogenTank") return go.GetComponent<LiquidNitrogenTank>();
    if (k == "supply") return go.GetComponent<Supply>();
    if (k == "generator") return go.GetComponentInChildren<Generator>(true);
    if (k == "airConditioner") return go.GetComponent<AirConditioner>();
    return go.GetComponent<Hardware>();
}

// The group is dereferenced without a check, so the name must be one the host knows.
std::size_t Count(const Motherboard::External& e, const char* group) { return e.Group(group)->size(); }

// The slots of a host of one group that accept the code.
std::vector<HardwareSlot*> Accepting(const Motherboard::External& e, const char* group, std::uint8_t code) {
    // The pointers are borrowed from the host's slots and hold only while the host exists. An
    // empty result means that nothing accepts the code.
    std::vector<HardwareSlot*> out;
    for (const auto& s : *e.Group(group))
        if (s->IsMatch(code)) out.push_back(s.get());
    return out;
}

}  // namespace

TEST(HardwareCatalogue, EveryPartModelBuildsWithItsClass) {
    Bench bench;
    int models = 0;
    std::map<std::string, int> perKind;
    for (const content::CatalogueEntry* entry : content::Catalogue::Entries()) {
        if (!IsHardwareKind(entry->kind)) continue;
        ++models;
        ++perKind[entry->kind];
        auto go = content::Catalogue::Build(*entry);
        ASSERT_TRUE(go) << entry->spawnId;
        EXPECT_TRUE(HasItsClass(entry->kind, *go)) << entry->spawnId;
        // Not every listed kind has to carry the hardware base, so the checks for slots and
        // physics apply only where it is present.
        if (auto* part = go->GetComponent<Hardware>()) {
            EXPECT_EQ(part->spawnId, entry->spawnId);
            EXPECT_NE(go->tag(), "Untagged") << entry->spawnId << ": slots take parts by tag";
            EXPECT_NE(go->GetComponent<BoxCollider>(), nullptr) << entry->spawnId << ": the part's own object collides";
            EXPECT_NE(go->GetComponent<Rigidbody>(), nullptr) << entry->spawnId;
        }
    }
    // Reading a kind that never turned up gives 0, so a missing kind fails its check here instead
    // of stopping the test. They are minimums, so new models need no change.
    EXPECT_GE(perKind["case"], 4);
    EXPECT_GE(perKind["motherboard"], 3);
    EXPECT_GE(perKind["processor"], 4);
    EXPECT_GE(perKind["airCooler"], 3);
    EXPECT_GE(perKind["nitrogenContainer"], 1);
    EXPECT_GE(perKind["nitrogenTank"], 1);
    EXPECT_GE(perKind["supply"], 3);
    EXPECT_GE(perKind["generator"], 1);
    EXPECT_GE(perKind["output"], 1);
    EXPECT_GE(perKind["airConditioner"], 1);
    // The minimums above add up to 22 and leave out "part", which has none of its own; the larger
    // total guards against that kind being lost.
    EXPECT_GE(models, 27);
}

TEST(HardwareCatalogue, TheBasicKitIsWhatScriptsRelyOn) {
    Bench bench;
    auto& computerCase = bench.Spawn<Case>("BasicCase", {0, 0, 0});
    auto& board = bench.Spawn<Motherboard>("BasicBoard", {1, 0, 0});
    auto& cpu = bench.Spawn<CPU>("BasicCPU", {2, 0, 0});
    auto& cooler = bench.Spawn<Cooler>("BasicCooler", {3, 0, 0});
    auto& ram = bench.Spawn<Hardware>("BasicRAM", {4, 0, 0});
    auto& gpu = bench.Spawn<Hardware>("BasicGPU", {5, 0, 0});
    auto& supply = bench.Spawn<Supply>("BasicSupply", {6, 0, 0});

    ASSERT_TRUE(computerCase.motherboard);
    EXPECT_TRUE(computerCase.motherboard->IsMatch(board.match));
    EXPECT_GE(Count(computerCase.external, "drive"), 2u);
    EXPECT_EQ(Count(computerCase.external, "supply"), 1u);
    EXPECT_GE(Count(computerCase.external, "output"), 1u);
    EXPECT_GE(Count(computerCase.external, "usb"), 1u);

    EXPECT_EQ(Count(board.external, "CPU"), 1u);
    EXPECT_EQ(Count(board.external, "CPU_fan"), 1u);
    EXPECT_GE(Count(board.external, "GPU"), 1u);
    EXPECT_GE(Count(board.external, "RAM"), 2u);
    EXPECT_GE(Count(board.external, "usb"), 1u);
    EXPECT_GE(board.wirelessRange, 3.0f);
    // Exactly one slot takes the processor, while the next line requires every memory slot to take
    // the basic memory.
    EXPECT_EQ(Accepting(board.external, "CPU", cpu.match).size(), 1u);
    EXPECT_EQ(Accepting(board.external, "RAM", ram.match).size(), Count(board.external, "RAM"));

    EXPECT_FLOAT_EQ(cpu.defaultFrequency, 3);
    // Frequency starts at the default, so the part comes out of the catalogue without any
    // overclocking.
    EXPECT_FLOAT_EQ(cpu.frequency, 3);
    EXPECT_FLOAT_EQ(cpu.heat, 10);
    EXPECT_FLOAT_EQ(cpu.burnTemp, 150);
    EXPECT_FLOAT_EQ(cooler.cooling, 3);
    // Without power the cooler still removes a little heat, 0.1 against 3 when it runs.
    EXPECT_FLOAT_EQ(cooler.coolingWithoutPower, 0.1f);
    EXPECT_FLOAT_EQ(cooler.burnTemp, 150);
    EXPECT_NE(ram.gameObject().Find("Led"), nullptr) << "where the memory's light goes";
    // Room for the drives and screen that come with the kit as well.
    const float draw = cpu.wattage + cooler.wattage + 2 * ram.wattage + gpu.wattage + 2 * 10;
    // The sum takes one processor, cooler and graphics card, two memory sticks because the board
    // has at least two slots, and a flat 2 * 10 = 20 for the rest. Raising any of these wattages
    // may call for a stronger basic supply.
    EXPECT_GE(supply.wattage, draw);
    EXPECT_TRUE(supply.sound);
    EXPECT_NE(gpu.GetComponent<Breakable>(), nullptr) << "a card thrown hard enough breaks";
}

TEST(HardwareCatalogue, BoardsFitCasesOfTheirSizeAndMemoryOnlyBoardsOfItsKind) {
    Bench bench;
    // One question to the slots: does host a accept part b in the given group? The last field is
    // the expected answer.
    struct Fit {
        const char* a;
        const char* b;
        const char* group;
        bool fits;
    };
    // Refusals matter as much as matches. BasicBoard refuses FastRAM and MiniBoard refuses
    // BasicRAM, which shows two kinds of memory, while BigTower takes both DualBoard and
    // BasicBoard, so one slot can accept several sizes.
    const Fit fits[] = {
        {"BasicCase", "BasicBoard", "motherboard", true}, {"BasicCase", "MiniBoard", "motherboard", true},
        {"BasicCase", "DualBoard", "motherboard", false}, {"MiniCase", "MiniBoard", "motherboard", true},
        {"MiniCase", "BasicBoard", "motherboard", false}, {"BigTower", "DualBoard", "motherboard", true},
        {"BigTower", "BasicBoard", "motherboard", true},  {"BasicBoard", "BasicRAM", "RAM", true},
        {"BasicBoard", "LargeRAM", "RAM", true},          {"BasicBoard", "FastRAM", "RAM", false},
        {"MiniBoard", "FastRAM", "RAM", true},            {"MiniBoard", "BasicRAM", "RAM", false},
        {"DualBoard", "FastRAM", "RAM", true},            {"BasicBoard", "MiniCPU", "CPU", false},
        {"MiniBoard", "MiniCPU", "CPU", true},            {"DualBoard", "ServerCPU", "CPU", true},
        {"MiniBoard", "BasicCPU", "CPU", false},
    };
    for (const Fit& f : fits) {
        GameObject* host = bench.world.engine().Instantiate("Components/" + std::string(f.a), Vector3(0, 0, 10), IdentityRotation());
        GameObject* part = bench.world.engine().Instantiate("Components/" + std::string(f.b), Vector3(2, 0, 10), IdentityRotation());
        ASSERT_TRUE(host && part) << f.a << " " << f.b;
        // The code is read through the item base, so boards, memory and processors are all handled
        // alike.
        const std::uint8_t code = part->GetComponent<world::Item>()->match;
        bool accepted = false;
        // A case holds its board in a slot of its own outside the named groups, so this group
        // cannot go through Accepting.
        if (std::string(f.group) == "motherboard") {
            accepted = host->GetComponent<Case>()->motherboard->IsMatch(code);
        } else {
            accepted = !Accepting(host->GetComponent<Motherboard>()->external, f.group, code).empty();
        }
        EXPECT_EQ(accepted, f.fits) << f.b << " in " << f.a;
        Destroy(host);
        Destroy(part);
        // Destroyed objects get a frame to disappear before the next pair is spawned in the same
        // two places.
        bench.world.Frame();
    }
}

// Every slot of a case and its board filled with the catalogue's parts, through the slots, on a
// dynamic case standing on the floor: it must hold together, and run.
TEST(HardwareCatalogue, FullBuildsHoldTogetherAndStart) {
    // Names one computer by its models. The rows below fill the fields in this order, so a field
    // added in the middle shifts every row.
    struct Build {
        const char* computerCase;
        const char* board;
        const char* cpu;
        const char* cooler;
        const char* ram;
        const char* gpu;
        const char* supply;
    };
    // Each build fits by the rules tested above. They vary the size of case and board, and the
    // last one swaps the fan cooler for a nitrogen pot, which gets a temperature check of its own.
    const Build builds[] = {
        {"BasicCase", "BasicBoard", "BasicCPU", "BasicCooler", "BasicRAM", "BasicGPU", "BasicSupply"},
        {"BasicCase", "MiniBoard", "MiniCPU", "SlimCooler", "FastRAM", "SmallGPU", "SilentSupply"},
        {"MiniCase", "MiniBoard", "MiniCPU", "TowerCooler", "FastRAM", "FastGPU", "BigSupply"},
        {"BigTower", "DualBoard", "ServerCPU", "TowerCooler", "FastRAM", "FastGPU", "BigSupply"},
        {"BigTower", "BasicBoard", "FastCPU", "TowerCooler", "LargeRAM", "BasicGPU", "BigSupply"},
        {"TestBench", "BasicBoard", "FastCPU", "NitrogenPot", "LargeRAM", "BasicGPU", "BigSupply"},
    };
    for (const Build& b : builds) {
        Bench bench;
        SCOPED_TRACE(std::string(b.computerCase) + " + " + b.board);
        auto& computerCase = bench.Spawn<Case>(b.computerCase, {0, 0, 0});
        auto& board = bench.Spawn<Motherboard>(b.board, {2, 0.1f, 0});
        // The board goes in first, so its own parts are then fitted while it already sits in the
        // case. Nothing below makes sense without it, hence the assert.
        ASSERT_TRUE(test::Insert(bench.world, board, *computerCase.motherboard));
        int spawned = 0;
        // Fills each slot of a group with a fresh copy of the model, and does nothing for a group
        // without slots. The counter spreads the waiting parts along x so that they don't overlap:
        // the first starts at 3, the third at 3 + 0.5 * 2 = 4. Groups not named below, such as
        // drive and usb, stay empty.
        auto fill = [&](const Motherboard::External& e, const char* group, const char* model) {
            for (const auto& slot : *e.Group(group)) {
                auto& part = bench.Spawn<Hardware>(model, {3.0f + 0.5f * spawned++, 0.2f, 2});
                EXPECT_TRUE(test::Insert(bench.world, part, *slot)) << model << " into " << slot->gameObject().name();
            }
        };
        fill(board.external, "CPU", b.cpu);
        fill(board.external, "CPU_fan", b.cooler);
        fill(board.external, "RAM", b.ram);
        fill(board.external, "GPU", b.gpu);
        fill(computerCase.external, "supply", b.supply);
        fill(computerCase.external, "output", "LightBar");
        // A Ref can be tested for a part that has since been destroyed, which the loop after the
        // run does before touching it.
        std::vector<Ref<Hardware>> fitted;
        for (HardwareSlot* slot : board.GetAllSlots()) {
            if (slot->isUsing) fitted.emplace_back(dynamic_cast<Hardware*>(slot->attachedItem.get()));
        }
        // Positions are measured in the case's own space, so the case may settle or slide on the
        // floor without counting as movement of its parts.
        const auto local = [&](Hardware& h) { return computerCase.transform().InverseTransformPoint(h.transform().position()); };
        std::vector<Vector3> placed;
        // Taken before the three seconds of settling, so a part that shifts while the case comes
        // to rest is caught as well.
        for (const auto& h : fitted) placed.push_back(local(*h));

        // Settle on the floor, then run for a while: nothing shakes loose.
        bench.world.Advance(3);
        computerCase.Switch();
        EXPECT_TRUE(board.Running()) << board.LastNotice();
        EXPECT_EQ(board.LastNotice(), "");
        // Ten more seconds give heat and vibration time to show. A computer that starts and then
        // shuts down fails the next line, with its last notice as the reason.
        bench.world.Advance(10);
        EXPECT_TRUE(board.Running()) << board.LastNotice();
        for (std::size_t i = 0; i < fitted.size(); ++i) {
            ASSERT_TRUE(fitted[i]);
            // The joint is what holds a part in its slot; one that broke loose would have none,
            // even if the part still lay in place.
            EXPECT_NE(fitted[i]->GetComponent<FixedJoint>(), nullptr) << fitted[i]->spawnId;
            EXPECT_LT(glm::length(local(*fitted[i]) - placed[i]), 0.006f) << fitted[i]->spawnId;
            EXPECT_FALSE(fitted[i]->Damaged()) << fitted[i]->spawnId;
        }
        // A board may hold more than one processor, so each is checked for a cooler of its own.
        for (Hardware* h : board.GetHardwares(HardwareType::CPU)) {
            auto* cpu = dynamic_cast<CPU*>(h);
            EXPECT_TRUE(cpu->cooling) << "the cooler in the slot above sits where the probe looks";
            // This is far below the 150 at which the basic processor burns, so the limit catches
            // weak cooling long before any damage would.
            EXPECT_LT(cpu->temperature, 60);
            if (std::string(b.cooler) == "NitrogenPot") {
                EXPECT_LT(cpu->temperature, -100) << "a full pot, lying flat";
            }
        }
        // The accepted heights run from -0.002 to 0.018, so a case that sank into the floor,
        // tipped over or was thrown up by its own parts fails.
        EXPECT_NEAR(computerCase.transform().position().y, 0.008f, 0.01f) << "it stands on its feet";
    }
}
