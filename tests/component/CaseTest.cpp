/*
 * Checks how a computer case lends its supply and drive groups to the motherboard seated in it.
 * Cases, board and parts are built in a test world; Insert and Pull move parts into and out of
 * slots, and Switch acts as the case's button. The tests then look at the board's list of groups,
 * the power of the parts and the material on the button.
 */
#include <gtest/gtest.h>

#include "Computer.h"
#include "frame/Localization.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

using namespace qx;
using namespace qx::platform;
using component::HardwareType;
using test::Computer;

namespace {

// A kinematic case with a board slot, a supply slot and a drive slot of its own, and a button.
struct TestCase {
    component::Case* computerCase;
    GameObject* object;
    explicit TestCase(Vector3 at) {
        auto [go, c] = test::Detached<component::Case>("Case", "Case", at, {0.6f, 0.05f, 0.6f}, 8);
        // A kinematic body is not moved by gravity or collisions, so the slots stay where the test
        // put them.
        go->GetComponent<Rigidbody>()->SetIsKinematic(true);
        c->motherboard = &test::AddSlot(*go, "BoardSlot", "Motherboard", {0, 0.3f, 0}, {0.35f, 0.1f, 0.35f});
        c->external.supply.emplace_back(&test::AddSlot(*go, "SupplySlot", "Supply", {0, 0.3f, 0.8f}, {0.15f, 0.15f, 0.15f}));
        c->external.drive.emplace_back(&test::AddSlot(*go, "DriveSlot", "Drive", {0.5f, 0.3f, 0.5f}, {0.1f, 0.06f, 0.1f}));
        GameObject* button = CreatePrimitive(PrimitiveType::Cube, "Button");
        button->transform().SetParent(&go->transform(), false);
        c->button = button->GetComponent<MeshRenderer>();
        // Each case makes its own On material, so comparing materials by identity also tells the
        // cases apart.
        c->onMaterial = Material::Create();
        c->onMaterial->name = "On";
        computerCase = c;
        // The case goes live last, when its slots, button and material are all in place.
        object = test::Live(std::move(go));
    }
    component::Case& operator*() const { return *computerCase; }
};

}  // namespace

TEST(Case, TheButtonWithoutABoardSaysSo) {
    // The notice is compared with its English text, so the table and language are set before the
    // button is pressed.
    frame::Localization::ReloadTable();
    frame::Localization::SetLanguage("EN");
    test::World world;
    test::MakeMain();
    TestCase c({0, 0, 0});
    (*c).Switch();
    EXPECT_EQ((*c).LastNotice(), "<color=red>Motherboard Missing!</color>\n");
}

TEST(Case, TheBoardTakesTheCaseGroupsWhileInItAndLightsTheButton) {
    test::World world;
    test::MakeMain();
    // Two cases, each given its own supply, show that the board uses the groups of the case it
    // sits in and not those of the other.
    TestCase a({0, 0, 0}), b({3, 0, 0});
    test::BoardLayout layout;
    // With no supply or drive slots on the board itself, whatever it lists of these must come from
    // a case.
    layout.supplies = 0;
    layout.drives = 0;
    layout.kinematic = false;
    Computer pc(world, layout, {6, 0, 0});
    ASSERT_TRUE(test::Insert(world, pc.board, *(*a).motherboard));
    pc.AddCPU();
    pc.AddCooler();
    pc.AddRAM();
    auto& supplyA = test::MakePart<component::Supply>("SupplyA", "Supply", {9, 0.2f, 0}, {0.1f, 0.1f, 0.1f}, 500, 1);
    auto& supplyB = test::MakePart<component::Supply>("SupplyB", "Supply", {9, 0.2f, 1}, {0.1f, 0.1f, 0.1f}, 500, 1);
    ASSERT_TRUE(test::Insert(world, supplyA, *(*a).external.supply[0]));
    ASSERT_TRUE(test::Insert(world, supplyB, *(*b).external.supply[0]));
    auto& disk = pc.MakeDrive();
    ASSERT_TRUE(test::Insert(world, disk, *(*a).external.drive[0]));
    ASSERT_EQ(pc.board.externals().size(), 2u);
    EXPECT_EQ(pc.board.externals()[0], &pc.board.external) << "the board's own groups come first";
    // supplyB sits in case b, so it must not appear here.
    EXPECT_EQ(pc.board.GetHardwares(HardwareType::Supply), std::vector<component::Hardware*>{&supplyA});

    // Kept to check that the button gets its former material back when the board is pulled out.
    auto oldMat = (*a).button->sharedMaterial();
    (*a).Switch();
    ASSERT_TRUE(pc.board.Running());
    EXPECT_EQ((*a).button->sharedMaterial(), (*a).onMaterial);
    EXPECT_TRUE(supplyA.Power());
    EXPECT_TRUE(disk.Power());

    // Out of its case while running: off, and the case's groups are gone.
    test::Pull(pc.board);
    EXPECT_FALSE(pc.board.Running());
    EXPECT_EQ((*a).button->sharedMaterial(), oldMat);
    EXPECT_FALSE(supplyA.Power());
    EXPECT_EQ(pc.board.externals().size(), 1u);
    EXPECT_TRUE(pc.board.GetHardwares(HardwareType::Supply).empty());
    EXPECT_TRUE(pc.board.GetHardwares(HardwareType::Drive).empty());
    (*a).Switch();
    // The pulled board still carries its CPU, cooler and RAM, but the button of the case it left
    // must no longer start it.
    EXPECT_FALSE(pc.board.Running());

    world.Advance(1.1);
    ASSERT_TRUE(test::Insert(world, pc.board, *(*b).motherboard));
    // The same board in another case now lists that case's supply and nothing from the first.
    EXPECT_EQ(pc.board.GetHardwares(HardwareType::Supply), std::vector<component::Hardware*>{&supplyB});
    (*b).Switch();
    // The disk stayed behind in case a, so the board runs here without a drive.
    EXPECT_TRUE(pc.board.Running());
    EXPECT_TRUE(supplyB.Power());
    EXPECT_EQ((*b).button->sharedMaterial(), (*b).onMaterial);
    EXPECT_NE((*a).button->sharedMaterial(), (*a).onMaterial);
    // The parts came along with the board.
    EXPECT_TRUE(pc.cpus[0]->Power());
}
