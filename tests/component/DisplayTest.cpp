/*
 * Links screens to boards and follows what a screen shows as boards start, stop, take it over or
 * load a save. A board's system owns an interface rectangle that sits under the linked screen's
 * canvas, and goes back under its board when another board takes the screen. Link and boot order
 * are then sent through JSON and read into a second board.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Computer.h"
#include "platform/ui/RectTransform.h"

using namespace qx;
using namespace qx::platform;
using test::Computer;
using test::TestDisplay;

namespace {

TestDisplay& MakeScreen(const std::string& name, Vector3 at) {
    auto [go, display] = test::Detached<TestDisplay>(name, "Monitor", at, {0.5f, 0.3f, 0.05f}, 3);
    // Kinematic, so the screen stays where it was put while the world runs.
    go->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* canvas = go->CreateChild<RectTransform>("Screen");
    display->screenCanvas = RectTransform::Of(*canvas);
    GameObject* zoom = go->CreateChild("Zoom");
    zoom->SetActive(false);
    display->trigger = zoom;
    // Canvas and zoom trigger are set before the object goes live. The component belongs to the
    // object, so its pointer stays good after the owner is moved away.
    test::Live(std::move(go));
    return *display;
}

}  // namespace

TEST(Display, TheBoardHandsItsSystemToItsScreenAndAScreenMovesBetweenBoards) {
    test::World world;
    test::MakeMain();
    // Five units apart along z, so the parts waiting beside one board do not meet those of the
    // other.
    Computer a(world), b(world, {}, {0, 0, 5});
    a.AddKit();
    b.AddKit();
    auto& screen = MakeScreen("Screen", {0, 1, 0});
    a.board.ConnectMonitor(screen);
    EXPECT_EQ(screen.currentBoard.get(), &a.board);
    EXPECT_FALSE(screen.trigger->activeSelf()) << "no zoom while the board is off";
    // Both systems must be running before their rectangles can be compared; at this point b has no
    // screen yet.
    a.board.Switch();
    b.board.Switch();
    RectTransform* rectA = a.board.System()->Screen();
    RectTransform* rectB = b.board.System()->Screen();
    EXPECT_EQ(rectA->parent(), screen.screenCanvas.get());
    EXPECT_EQ(rectA->sizeDelta(), Vector2(0));
    EXPECT_TRUE(screen.Power());
    EXPECT_TRUE(screen.trigger->activeSelf());

    b.board.ConnectMonitor(screen);
    EXPECT_EQ(a.board.monitor.get(), nullptr);
    EXPECT_EQ(b.board.monitor.get(), &screen);
    EXPECT_EQ(rectA->parent(), &a.board.transform()) << "the other board's interface returns under it";
    EXPECT_EQ(rectA->localPosition(), Vector3(0));
    EXPECT_EQ(rectB->parent(), screen.screenCanvas.get());

    // Switching off darkens the linked screen and hides its zoom; the link itself is cut further
    // down, by the damage.
    b.board.PowerOff(false);
    EXPECT_FALSE(screen.Power());
    EXPECT_FALSE(screen.trigger->activeSelf());

    // Broken, it unlinks itself and can no longer be connected.
    screen.Damage();
    EXPECT_EQ(b.board.monitor.get(), nullptr);
    a.board.ConnectMonitor(screen);
    EXPECT_EQ(a.board.monitor.get(), nullptr);
}

TEST(Display, TheLinkAndTheBootOrderAreSavedWithTheBoard) {
    test::World world;
    test::MakeMain();
    Computer pc(world);
    auto& screen = MakeScreen("Screen", {0, 1, 0});
    world.Frame();
    pc.board.ConnectMonitor(screen);
    // 0x2A is 42, the form the save shows, and the negative entry must keep its sign.
    pc.board.BiosSettings.order = {7, -3, 0x2A};
    nlohmann::ordered_json data;
    pc.board.ToData(data);
    // Comparing the whole text also fixes the order of the keys, which ordered_json keeps as they
    // were written.
    EXPECT_EQ(data.dump(), "{\"monitorId\":" + std::to_string(screen.Id()) +
                               R"(,"bios":{"order":[7,-3,42]},"damaged":false,"glue":false})");

    Computer other(world, {}, {0, 0, 5});
    other.board.FromData(data);
    // The saved id leads back to the same live screen, so loading takes it from the first board
    // just as connecting it would.
    EXPECT_EQ(other.board.monitor.get(), &screen);
    EXPECT_EQ(other.board.BiosSettings.order, (std::vector<std::int32_t>{7, -3, 42}));
    EXPECT_EQ(pc.board.monitor.get(), nullptr);

    // Older boards wrote neither key; a bad boot order is refused.
    Computer bare(world, {}, {0, 0, 10});
    bare.board.FromData(nlohmann::ordered_json::object());
    EXPECT_TRUE(bare.board.BiosSettings.order.empty());
    EXPECT_EQ(bare.board.monitor.get(), nullptr);
    EXPECT_THROW(bare.board.FromData(nlohmann::ordered_json::parse(R"({"bios":{"order":["x"]}})")), std::exception);
}
