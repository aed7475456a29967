/*
 * Checks the console commands that read or change a room: balance, notices, play time, items, the
 * player's pose and saving. Scripts run against a RoomWorld built from a data loader, and the
 * tests compare the printed lines with the room's own state. Each run keeps going after an error,
 * so one script can cover several refusals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/Refs.h"
#include "app/commands/RoomCommands.h"
#include "app/console/Console.h"
#include "app/console/CoreCommands.h"
#include "content/RoomWorld.h"
#include "platform/scene/Find.h"
#include "world/Item.h"
#include "world/Player.h"

using namespace qx;
using namespace qx::app;
using namespace qx::platform;
using test::RoomWorld;

namespace {

struct Harness : ConsoleHost {
    RoomWorld room;
    std::vector<std::string> out;
    Console console{*this};
    // The default is a new room; the save test passes in a loader that it has changed first. The
    // loader is moved into the room, so a caller that needs it later must keep its own pointer.
    explicit Harness(std::shared_ptr<save_management::DataLoader> loader = RoomWorld::NewRoom(0)) : room(std::move(loader)) {
        RegisterCoreCommands(console);
        RegisterRoomCommands(console);
        console.SetOutput([this](const std::string& line) { out.push_back(line); });
    }
    void AdvanceGame(double seconds, double frame) override { room.world.Advance(seconds, frame); }
    int Run(const std::string& script) {
        out.clear();
        Console::Options options;
        options.keepGoing = true;
        return console.RunScript(script, options);
    }
};

}  // namespace

TEST(RoomCommands, BalanceNoticeAndPlayTime) {
    Harness h;
    EXPECT_EQ(h.Run("money\nexpect 2000\nnotice\nexpect-count 0\nplaytime\nexpect 0.0\n"
                    "advance 1.5\nplaytime\nexpect 1.5"), 0) << testing::PrintToString(h.out);
    h.room.main().SetMoney(12345, true);
    h.room.main().FadeText("<color=red>Not enough cash</color>\n\nsecond line");
    // The blank line inside the notice is not printed, so two lines remain, and the colour tags
    // are kept as they are.
    EXPECT_EQ(h.Run("money\nexpect 12345\nnotice\nexpect-count 2\nexpect-line <color=red>Not enough cash</color>\n"
                    "expect second line"), 0);
    EXPECT_EQ(h.Run("money 7"), 2);
    EXPECT_EQ(h.out.back(), "error: usage: money");
}

TEST(RoomCommands, SpawnNamesItsItemForInfoItemsAndDelete) {
    Harness h;
    ASSERT_EQ(h.Run("spawn Mug 0.5 1.2 -0.25 as mug"), 0);
    ASSERT_EQ(h.out.size(), 1u);
    const std::string printed = h.out[0];
    // An item id prints as eight upper-case hexadecimal digits, two for each byte of the 32-bit
    // number, so a negative id needs no sign.
    ASSERT_EQ(printed.size(), 8u);
    EXPECT_EQ(printed.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    std::int32_t id = 0;
    ASSERT_TRUE(h.console.LookupName("mug", id));
    EXPECT_EQ(ItemIdText(id), printed);
    world::Item* item = h.room.main().GetItemById(id);
    ASSERT_NE(item, nullptr) << "started and registered";
    EXPECT_EQ(h.room.world.engine().time().time, 0) << "the clock stood still";

    // An item can be given by its bound name or by # and its digits; ${mug} expands to those
    // digits.
    EXPECT_EQ(h.Run("info mug\nexpect A coffee mug.\ninfo #${mug}\nexpect A coffee mug.\n"
                    "items\nexpect " + printed + " Mug 0.50 1.20 -0.25"), 0);
    // The count is taken from the scene rather than written as a number, so the check does not
    // depend on what the room starts with.
    const std::size_t before = FindObjectsOfType<world::Item>().size();
    EXPECT_EQ(h.Run("items\nexpect-count " + std::to_string(before)), 0);
    EXPECT_EQ(h.Run("delete mug\nitems\nexpect-not-contains " + printed + "\nexpect-count " + std::to_string(before - 1)), 0);
    // The name outlives the item: mug still expands to the old id, so info reports that id as
    // missing rather than the name as unknown. That error is expected; the status 2 is left by the
    // last line.
    EXPECT_EQ(h.Run("info mug\nexpect-error no item " + printed + "\nechoed ${mug}"), 2);
    EXPECT_EQ(h.Run("info nobody\nexpect-error unknown name nobody\ninfo #12\nexpect-error eight hexadecimal digits\n"
                    "spawn NoSuchThing 0 0 0\nexpect-error no template Components/NoSuchThing\n"
                    "spawn Mug 0 0\nexpect-error usage"), 0);
}

TEST(RoomCommands, PlayerPutsThePlayerThereFacingThatWay) {
    Harness h;
    EXPECT_EQ(h.Run("player 1 0.92 -1.5 -90 350"), 0);
    h.room.world.Frame(0);
    const save_management::PlayerData pose = h.room.player().SavePlayer();
    EXPECT_NEAR(pose.x, 1, 1e-5f);
    EXPECT_NEAR(pose.z, -1.5f, 1e-5f);
    // Yaw and pitch read back in different ranges: -90 comes back as 270, and 350 as -10.
    EXPECT_NEAR(pose.ry, 270, 1e-3f);
    EXPECT_NEAR(pose.rx, -10, 1e-3f);
    // The two angles may be left out, but a position needs all three numbers, and 200 lies outside
    // the allowed range.
    EXPECT_EQ(h.Run("player 1 2 3\nplayer 1 200 3\nexpect-error between -100 and 100\nplayer 1 2\nexpect-error usage"), 0);
}

TEST(RoomCommands, RoomSaveWritesTheFileOrSaysWhyNot) {
    {
        Harness h;
        EXPECT_EQ(h.Run("room save\nexpect saved"), 0);
        save_management::DataLoader reread(h.room.loader().Path);
        reread.LoadFromPath();
        ASSERT_TRUE(reread.Content);
        // Finding the desk's spawnId shows that the room's items reached the file, not merely that
        // a file exists.
        EXPECT_NE(reread.Content->find("\"spawnId\":\"Desk\""), std::string::npos);
    }
    // An example room has no file of its own to write to.
    auto example = RoomWorld::NewRoom(0);
    example->Path.clear();
    Harness h(example);
    EXPECT_EQ(h.Run("room save"), 2);
    ASSERT_FALSE(h.out.empty());
    // Only the start of the message is compared; the reason after it is left open.
    EXPECT_EQ(h.out.back().rfind("error: Failed to save file! ", 0), 0u) << h.out.back();
}
