/*
 * Tests the firmware that runs from power-on until it hands the board to another system. The tests
 * set up drives with boot types, press the board's switch and move time through the two seconds of
 * start-up. What follows depends on the boot search: a known type replaces the firmware with that
 * system, while an unknown one, no boot file or a second press during start-up leads to the
 * settings screen. That screen edits the boot order, which is kept on the board and so outlasts a
 * restart.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SystemRig.h"
#include "component/software/os/BiosAnimation.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

using namespace qx;
using component::Storage;
using component::software::os::Bios;
using component::software::os::BootPosition;
using platform::Format;
using test::SystemComputer;

namespace {

// Writes an id as eight upper-case hex digits with leading zeros, the form in which the settings
// rows show it; 0x7777 becomes 00007777.
std::string Hex(std::int32_t id) { return Format("{0:X8}", id); }

// The boot list as "id type" pairs, for comparing orders.
std::vector<std::string> Order(const std::vector<BootPosition>& list) {
    std::vector<std::string> out;
    for (const BootPosition& p : list) out.push_back(Hex(p.id) + " " + p.type);
    return out;
}

// The texts and colours of the boot-order rows, in order.
struct Row {
    std::string text;
    bool white;
};
// Reads the list from the screen objects and not from the firmware's data, so a test sees what a
// user would. Inactive rows are passed over, and white marks the selected one.
std::vector<Row> Rows(Bios& bios) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < bios.selectionParent->childCount(); ++i) {
        platform::GameObject& row = bios.selectionParent->GetChild(i)->gameObject();
        if (!row.activeSelf()) continue;
        auto* label = row.GetComponentInChildren<platform::Text>(true);
        rows.push_back({label->text(), label->color() == platform::Color::white()});
    }
    return rows;
}

}  // namespace

TEST(Bios, BootSearchFollowsTheSavedOrderWithUnknownAndRepeatedIds) {
    test::SystemWorld world;
    SystemComputer pc(world, 3, 1);
    Storage& a = pc.AddDrive("A", 500000, "qxos", 0);
    Storage& b = pc.AddDrive("B", 500000, "qxos", 1);
    Storage& c = pc.AddDrive("C", 500000, "odd", 2);
    pc.AddStick("Plain", 1000);  // no boot file: not listed
    // An id no drive has, and C twice: its later place counts, so A comes before C.
    pc.board().BiosSettings.order = {c.Id(), 0x7777, a.Id(), c.Id()};
    pc.board().Switch();
    Bios* bios = pc.System<Bios>();
    ASSERT_NE(bios, nullptr);

    // The saved places are C 0, the unknown id 1, A 2 and C again 3. C counts with 3, so A at 2
    // precedes it; the unknown id yields nothing, and B, which has no place, ends the list.
    const std::vector<BootPosition> found = bios->FindBootFile();
    EXPECT_EQ(Order(found), (std::vector<std::string>{Hex(a.Id()) + " qxos", Hex(c.Id()) + " odd", Hex(b.Id()) + " qxos"}))
        << "named drives first by their last place; a drive the order does not name comes after";
    ASSERT_EQ(found.size(), 3u);
    // The list is sorted, but storage still points into the unsorted drives: 0, 2, 1 for A, C, B.
    EXPECT_EQ(found[0].storage, 0);
    EXPECT_EQ(found[1].storage, 2);
    EXPECT_EQ(found[2].storage, 1) << "storage is the drive's place among the board's drives";
}

TEST(Bios, HandsOverAfterTwoSecondsToTheSystemOfTheFirstBootFile) {
    struct Case {
        const char* type;
        const char* system;
    } cases[] = {{"qxos_ins", "Installer"}, {"qxos", "OperatingSystem"}, {"something else", "Bios"}};
    for (const Case& c : cases) {
        test::SystemWorld world;
        SystemComputer pc(world);
        // The empty drive comes first, so the firmware has to search beyond it.
        pc.AddDrive("Empty", 500000);
        Storage& boot = pc.AddDrive("Boot", 500000, c.type, 1);
        pc.board().Switch();
        ASSERT_EQ(pc.SystemName(), "Bios");
        world.Advance(1.9);
        EXPECT_EQ(pc.SystemName(), "Bios") << c.type << ": still within the two seconds";
        EXPECT_TRUE(pc.System<Bios>()->startup->activeSelf());
        world.Advance(0.2);
        EXPECT_EQ(pc.SystemName(), c.system) << c.type;
        if (std::string(c.system) != "Bios") {
            // The boot drive sits second on the board, yet the new system gets it at the front of
            // its own list.
            EXPECT_EQ(pc.board().System()->AllStorage().at(0).get(), &boot) << "the boot drive comes first";
        } else {
            EXPECT_TRUE(pc.System<Bios>()->utility->activeSelf()) << "an unknown boot file opens the settings";
            EXPECT_TRUE(pc.Shows("1. " + Hex(boot.Id()) + " something else")) << "and is listed there";
        }
    }
}

TEST(Bios, ThePowerButtonDuringStartUpOpensTheSettingsAndOnThemSwitchesOff) {
    test::SystemWorld world;
    SystemComputer pc(world);
    Storage& boot = pc.AddDrive("Boot", 500000, "qxos");
    pc.board().Switch();
    world.Advance(1.0);
    // The second press sets enterBios and switches nothing off; it takes effect when the two
    // seconds are over, here by 1.0 + 1.1 = 2.1.
    pc.board().Switch();
    EXPECT_TRUE(pc.board().Running()) << "during start-up the button only leaves a wish";
    EXPECT_TRUE(pc.System<Bios>()->enterBios);
    world.Advance(1.1);
    ASSERT_EQ(pc.SystemName(), "Bios") << "a bootable drive, but the user asked for the settings";
    EXPECT_TRUE(pc.Shows("QX Firmware Setup Utility"));
    EXPECT_TRUE(pc.Shows("1. " + Hex(boot.Id()) + " qxos"));
    for (const char* key : {"Move Up", "Move Down", "Save & Exit", "Exit"}) EXPECT_TRUE(pc.CanTap(key)) << key;

    pc.board().Switch();
    EXPECT_FALSE(pc.board().Running());
    // Longer than the one second after which Exit would restart the board, so a restart would be
    // noticed.
    world.Advance(2);
    EXPECT_FALSE(pc.board().Running()) << "switched off, not restarted";
}

TEST(Bios, WithNothingBootableTheSettingsShowAnEmptyList) {
    test::SystemWorld world;
    SystemComputer pc(world);
    pc.AddDrive("Empty", 500000);
    pc.board().Switch();
    world.Advance(2.1);
    Bios* bios = pc.System<Bios>();
    ASSERT_NE(bios, nullptr);
    EXPECT_TRUE(bios->utility->activeSelf());
    EXPECT_FALSE(bios->startup->activeSelf());
    EXPECT_TRUE(Rows(*bios).empty());
    // With no rows there is nothing to swap or select; both calls must leave the index at 0 and
    // not reach into the empty list.
    bios->MoveUp();
    bios->MoveDown();
    EXPECT_EQ(bios->selectedStorage, 0);
}

TEST(Bios, MoveUpAndMoveDownStopAtTheEndsAndTheSelectedRowIsWhite) {
    test::SystemWorld world;
    SystemComputer pc(world, 3);
    Storage& a = pc.AddDrive("A", 500000, "qxos", 0);
    Storage& b = pc.AddDrive("B", 500000, "qxos_ins", 1);
    Storage& c = pc.AddDrive("C", 500000, "qxos", 2);
    pc.board().BiosSettings.order = {a.Id(), b.Id(), c.Id()};
    pc.board().Switch();
    // The press during start-up is needed here, as the drives are bootable and the firmware would
    // otherwise hand over.
    pc.board().Switch();
    world.Advance(2.1);
    Bios& bios = *pc.System<Bios>();
    const std::string ra = Hex(a.Id()) + " qxos", rb = Hex(b.Id()) + " qxos_ins", rc = Hex(c.Id()) + " qxos";
    auto texts = [&] {
        std::vector<std::string> out;
        for (const Row& r : Rows(bios)) out.push_back(r.text);
        return out;
    };
    ASSERT_EQ(texts(), (std::vector<std::string>{"1. " + ra, "2. " + rb, "3. " + rc}));
    EXPECT_TRUE(Rows(bios)[0].white);
    EXPECT_FALSE(Rows(bios)[1].white);

    ASSERT_TRUE(pc.Tap("Move Up"));
    EXPECT_EQ(texts(), (std::vector<std::string>{"1. " + ra, "2. " + rb, "3. " + rc})) << "the first row cannot go up";
    ASSERT_TRUE(pc.Tap("Move Down"));
    // The numbers belong to the places, not to the drives: A and B swap, and selectedStorage goes
    // from 0 to 1 so that it still means A.
    EXPECT_EQ(texts(), (std::vector<std::string>{"1. " + rb, "2. " + ra, "3. " + rc}));
    EXPECT_EQ(bios.selectedStorage, 1);
    EXPECT_TRUE(Rows(bios)[1].white) << "the selection moves with the row";

    ASSERT_TRUE(pc.Tap("3. " + rc));
    world.Frame();
    EXPECT_EQ(bios.selectedStorage, 2);
    EXPECT_TRUE(Rows(bios)[2].white);
    EXPECT_FALSE(Rows(bios)[1].white);
    ASSERT_TRUE(pc.Tap("Move Down"));
    EXPECT_EQ(texts(), (std::vector<std::string>{"1. " + rb, "2. " + ra, "3. " + rc})) << "the last row cannot go down";
    EXPECT_EQ(bios.selectedStorage, 2);
}

TEST(Bios, SaveAndExitKeepsTheOrderAcrossRestartsAndRoomSavesButExitDoesNot) {
    test::SystemWorld world;
    SystemComputer pc(world);
    Storage& os = pc.AddDrive("System", 500000, "qxos", 0);
    Storage& installer = pc.AddStick("Installer", 64000, "qxos_ins");
    pc.board().BiosSettings.order = {installer.Id(), os.Id()};

    // Exit restarts without keeping the change.
    pc.board().Switch();
    pc.board().Switch();
    world.Advance(2.1);
    // The installer is in the first row and selected, so moving it down gives {os, installer}. The
    // change is made in the settings screen's list and reaches the board with Save & Exit.
    ASSERT_TRUE(pc.Tap("Move Down"));
    ASSERT_TRUE(pc.Tap("Exit"));
    EXPECT_FALSE(pc.board().Running());
    world.Advance(1.1);
    EXPECT_TRUE(pc.board().Running()) << "Exit restarts one second later";
    EXPECT_EQ(pc.board().BiosSettings.order, (std::vector<std::int32_t>{installer.Id(), os.Id()}));
    world.Advance(2.1);
    EXPECT_EQ(pc.SystemName(), "Installer");

    // Save & Exit keeps it.
    pc.board().PowerOff(false);
    pc.board().Switch();
    pc.board().Switch();
    world.Advance(2.1);
    ASSERT_TRUE(pc.Tap("Move Down"));
    ASSERT_TRUE(pc.Tap("Save & Exit"));
    EXPECT_EQ(pc.board().BiosSettings.order, (std::vector<std::int32_t>{os.Id(), installer.Id()}));
    // 1.1 seconds for the restart and 2.1 for the firmware's start-up.
    world.Advance(1.1 + 2.1);
    EXPECT_EQ(pc.SystemName(), "OperatingSystem");
    EXPECT_EQ(pc.board().System()->AllStorage()[0].get(), &os);

    // The board carries the order in its save.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    // ToData puts the order under the key bios as plain decimal ids, and FromData on a second
    // board must give back the same order.
    pc.board().ToData(data);
    EXPECT_EQ(data["bios"].dump(), "{\"order\":[" + std::to_string(os.Id()) + "," + std::to_string(installer.Id()) + "]}");
    test::Computer other(world, {}, {4, 0, 0});
    other.board.FromData(data);
    EXPECT_EQ(other.board.BiosSettings.order, pc.board().BiosSettings.order);
}

TEST(Bios, PullingADriveFaultsTheFirmwareOnlyWhileTheDriveIsInUse) {
    test::SystemWorld world;
    {
        SystemComputer pc(world);
        pc.AddDrive("First", 500000, "", 0);
        Storage& second = pc.AddDrive("Second", 500000, "", 1);
        pc.board().Switch();
        world.Advance(0.5);
        test::Pull(second);
        EXPECT_TRUE(pc.board().Running()) << "during start-up only the first drive is in use";
        Storage& stick = pc.AddStick("Stick", 1000);
        EXPECT_EQ(pc.board().System()->AllStorage().back().get(), &stick) << "plugged in later: at the end";
        world.Advance(2);
        ASSERT_EQ(pc.SystemName(), "Bios");
        // A firmware fault switches the board off, unlike one in the operating system, which keeps
        // it running with an error screen.
        test::Pull(stick);
        EXPECT_FALSE(pc.board().Running()) << "on the settings screen every drive is in use";
        world.Advance(2);
        EXPECT_FALSE(pc.board().Running());
    }
    {
        SystemComputer pc(world);
        Storage& first = pc.AddDrive("First", 500000, "qxos", 0);
        pc.board().Switch();
        world.Advance(0.5);
        test::Pull(first);
        EXPECT_FALSE(pc.board().Running()) << "the first drive is in use from the start";
    }
}

TEST(Bios, ABootFileFromOutsideIsListedAsPlainShortText) {
    test::SystemWorld world;
    SystemComputer pc(world);
    Storage& hostile = pc.AddDrive("Hostile", 500000, "<color=red>qxos</color> and a very long tail that goes on\nsecond line", 0);
    pc.board().Switch();
    world.Advance(2.1);
    ASSERT_EQ(pc.SystemName(), "Bios") << "not a known system: the settings open, the firmware goes on";
    Bios& bios = *pc.System<Bios>();
    const std::vector<Row> rows = Rows(bios);
    ASSERT_EQ(rows.size(), 1u);
    // The limit falls right after the closing tag: 11 characters for the opening tag, 4 for qxos,
    // 8 for the closing tag and 1 space make 24. The bytes after them are an ellipsis in UTF-8,
    // and the line break is in the part cut off.
    EXPECT_EQ(rows[0].text, "1. " + Hex(hostile.Id()) + " <color=red>qxos</color> \xE2\x80\xA6") << "24 characters of it";
    EXPECT_FALSE(bios.selectionParent->GetChild(0)->gameObject().GetComponentInChildren<platform::Text>(true)->supportRichText());
}

TEST(Bios, TheStartUpTextIsTypedOutCharacterByCharacter) {
    test::SystemWorld world;
    SystemComputer pc(world);
    pc.AddDrive("Empty", 500000);
    pc.board().Switch();
    auto* typed = pc.System<Bios>()->startup->GetComponentInChildren<component::software::os::BiosAnimation>(true);
    ASSERT_NE(typed, nullptr);
    ASSERT_FALSE(typed->lines.empty());
    const std::string first = typed->lines[0];
    // The step is a quarter of showSpeed, fine enough to see single characters. Three waits after
    // the first character give 1 + 3 = 4, and the extra 0.001 keeps rounding from missing the
    // third.
    world.Advance(typed->showSpeed * 3 + 0.001, typed->showSpeed / 4);
    EXPECT_EQ(typed->text->text(), first.substr(0, 4)) << "one character at once, then one per " << typed->showSpeed << " s";
    // Each wait ends on the first frame at or after its time: allow for that, but stay well
    // inside the pause after the line.
    world.Advance(typed->showSpeed * static_cast<double>(first.size()) * 1.4, typed->showSpeed / 4);
    EXPECT_EQ(typed->text->text(), first + "\n") << "a line break after the line, then a pause";
    world.Advance(typed->nextLineInterval);
    // first.size() + 1 is the finished line with its break, so a longer text has to hold part of
    // the next line.
    EXPECT_GT(typed->text->text().size(), first.size() + 1) << "then the next line";
}
