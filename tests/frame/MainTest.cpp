/*
 * Runs the room controller through its main duties: the balance and its animated label, purchases,
 * deliveries, item ids and the cancel key, followed by the menu stack by itself. A purchase takes
 * the price off the balance and passes the item's template on to delivery, which uses the portal
 * for large items and a timed queue at the door for the others. The tests move time forward by
 * hand, so many checks depend on how much time has been advanced before them. Cancel goes to a
 * focused object first and reaches the pause menu only when nothing has the focus.
 */
#include <gtest/gtest.h>

#include <set>

#include "frame/Main.h"
#include "frame/MenuManager.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Find.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Text.h"
#include "shop/ShopItem.h"
#include "support/World.h"
#include "world/Item.h"

using namespace qx;
using namespace qx::platform;
using frame::Main;

namespace {

// A room controller with a notice line, a balance label, a door and a portal.
struct Room {
    test::World world;
    Main* main;
    Text* moneyText;
    Text* infoText;
    Transform* door;
    Transform* portalPoint;
    // Builds a bare item, and Boxes() finds deliveries by that Item component.
    Template box{"Box", [] {
        auto go = GameObject::Make("Box");
        go->AddComponent<world::Item>().spawnId = "Box";
        return go;
    }};

    // The controller's fields are set before the first frame runs. Door and portal stand at
    // different places, (0, 0, 5) and (3, 0, 0), so the position of a box tells which way it was
    // delivered.
    Room() {
        GameObject* root = world.Create("Main");
        main = &root->AddComponent<Main>();
        moneyText = &world.Create("Money")->AddComponent<Text>();
        infoText = &world.Create("Info")->AddComponent<Text>();
        door = &world.Create("Door")->transform();
        door->SetPosition({0, 0, 5});
        portalPoint = &world.Create("Portal")->transform();
        portalPoint->SetPosition({3, 0, 0});
        main->moneyText = moneyText;
        main->infoText = infoText;
        main->packagePoint = door;
        main->portalPoint = portalPoint;
        world.Frame();
    }
    std::vector<Vector3> Boxes() {
        std::vector<Vector3> out;
        for (auto* item : FindObjectsOfType<world::Item>()) out.push_back(item->transform().position());
        return out;
    }
};

}  // namespace

TEST(Main, BalanceIsClampedAndCountsUpOverOneSecond) {
    Room room;
    int raised = 0;
    Subscription s = room.main->MoneyChanged.Subscribe([&] { ++raised; });
    // With true the label changes at once: it is read here without a frame in between. The amount
    // is cut to 9,999,999, and the event is raised once.
    room.main->SetMoney(12'000'000, true);
    EXPECT_EQ(room.main->Money(), 9'999'999);
    EXPECT_EQ(room.moneyText->text(), "9,999,999$");
    EXPECT_EQ(raised, 1);

    room.main->SetMoney(1000, true);
    room.main->SetMoney(3000, false);
    room.world.Advance(0.5);
    // Counting from 1000 to 3000 in one second gives 1000 + 2000 * 0.5 = 2000 here. The tolerance
    // of 40 is 0.02 seconds of counting, which allows for the length of a frame.
    EXPECT_NEAR(room.main->oldMoney(), 2000, 40);  // half way
    room.world.Advance(0.6);
    EXPECT_EQ(room.moneyText->text(), "3,000$");
    EXPECT_EQ(room.main->oldMoney(), 3000);

    // The same balance again: no event, but a count-up still runs and shows it.
    raised = 0;
    room.main->SetMoney(3000, false);
    EXPECT_EQ(raised, 0);
    room.world.Advance(1.1);
    EXPECT_EQ(room.moneyText->text(), "3,000$");
}

TEST(Main, BuyingAtExactlyThePriceSucceedsAndTooLittleCashShowsTheNotice) {
    Room room;
    shop::ShopItem item;
    item.price = 2000;
    item.spawn = &room.box;
    // A large item goes straight to the portal, so one frame is enough to see the box. At the door
    // it would take seconds.
    item.large = true;
    // The room starts with a balance of 2000, the same as the price, so this purchase leaves
    // exactly 0 and the next one must fail.
    room.main->Buy(item);
    EXPECT_EQ(room.main->Money(), 0);
    room.world.Frame();
    EXPECT_EQ(room.Boxes().size(), 1u);
    room.main->Buy(item);
    EXPECT_EQ(room.main->Money(), 0);
    EXPECT_NE(room.infoText->text().find("Not enough cash"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // text begins with the red tag.
    EXPECT_EQ(room.infoText->text().rfind("<color=red>", 0), 0u);
}

TEST(Main, DoorDeliveryRingsOnceAndBringsOrdersHalfASecondApart) {
    Room room;
    room.main->Delivery(room.box, false);
    room.world.Advance(2.0);
    // Joining must not restart the wait. The first order still arrives about 5.5 seconds after it
    // was placed; a restart at 2.0 would move that to about 7.5 and fail the checks below.
    room.main->Delivery(room.box, false);  // joins the running delivery
    room.main->Delivery(room.box, true);   // large: at the portal at once
    room.world.Frame();
    auto boxes = room.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Vector3(3, 0, 0));
    // The large box never enters the queue, so the two waiting orders are those for the door.
    EXPECT_EQ(room.main->ordersWaiting(), 2u);

    room.world.Advance(3.4);  // t ≈ 5.4: rung, nothing yet
    EXPECT_TRUE(room.main->delivering);
    EXPECT_EQ(room.Boxes().size(), 1u);
    room.world.Advance(0.2);  // 5.6
    EXPECT_EQ(room.Boxes().size(), 2u);
    room.world.Advance(0.5);  // 6.1
    EXPECT_EQ(room.Boxes().size(), 3u);
    room.world.Advance(0.5);
    // The delivery ends when the queue has run empty, here by about 6.6 seconds.
    EXPECT_FALSE(room.main->delivering);
    EXPECT_EQ(room.Boxes()[1], Vector3(0, 0, 5));
}

TEST(Main, IdsAreNeverHandedOutTwiceNorZero) {
    Room room;
    std::set<std::int32_t> ids;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = room.world.Create("Item");
        auto& item = go->AddComponent<world::Item>();
        room.world.Frame();
        EXPECT_NE(item.Id(), 0);
        EXPECT_TRUE(ids.insert(item.Id()).second);
        // Every second item is destroyed while the loop goes on, so an id that was freed and given
        // out again would fail the insert above.
        if (i % 2) Destroy(go);
    }
    room.world.Frame();
    world::Item& probe = room.world.Add<world::Item>("Probe");
    std::int32_t taken = *ids.begin();
    EXPECT_THROW(room.main->AddItem(taken, probe), std::runtime_error);  // even after its item is gone
    // An id that nobody holds gives null, not an exception, so callers have to check the result.
    EXPECT_EQ(room.main->GetItemById(12345), nullptr);
}

TEST(Main, CancelClosesFocusFirstThenTogglesThePauseMenuOnlyWithTheControlsShown) {
    Room room;
    GameObject* menus = room.world.Create("Menus");
    auto& manager = menus->AddComponent<frame::MenuManager>();
    GameObject* rootMenu = menus->CreateChild("Root");
    GameObject* pause = menus->CreateChild("Pause");
    pause->SetActive(false);
    manager.menus = {rootMenu, pause};
    GameObject* others = room.world.Create("Others");
    room.main->menuManager = &manager;
    room.main->others = others;
    room.main->showOthers = true;
    room.world.Frame();

    auto pressCancel = [&] {
        Input::state().PressKey(KeyCode::Escape);
        room.world.Frame();
        room.world.Frame();
    };
    int exits = 0;
    // This callback just counts and does not end the focus. The test calls OnUnfocus itself
    // further down, and without that the next press would go to the focus again instead of the
    // pause menu.
    room.main->Focus([&] { ++exits; });
    pressCancel();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(room.main->paused);
    room.main->OnUnfocus();

    pressCancel();
    EXPECT_TRUE(room.main->paused);
    EXPECT_EQ(manager.topName(), "Pause");
    pressCancel();
    EXPECT_FALSE(room.main->paused);
    EXPECT_EQ(manager.topName(), "Root");

    // With the controls hidden, cancel must leave the room running, even though nothing is focused
    // and the pause menu is available.
    others->SetActive(false);
    pressCancel();
    EXPECT_FALSE(room.main->paused);
}

TEST(MenuManager, ShowingTheTopMenuChangesNothingAndBackStopsAtTheRoot) {
    test::World world;
    GameObject* menus = world.Create("Menus");
    auto& manager = menus->AddComponent<frame::MenuManager>();
    GameObject* a = menus->CreateChild("Main");
    GameObject* b = menus->CreateChild("Files");
    GameObject* c = menus->CreateChild("Settings");
    // The first entry becomes the root of the stack, so the depth is 1 from the start and Back has
    // nothing to remove.
    manager.menus = {a, b, c};
    world.Frame();
    manager.Back();
    EXPECT_EQ(manager.depth(), 1u);
    manager.ShowMenu("Files");
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    manager.ShowMenu("Files");
    EXPECT_EQ(manager.depth(), 2u);
    EXPECT_TRUE(b->activeSelf());
    // The stack is now Main, Files, Settings, with just the top one visible. Back removes Settings
    // and shows Files again, at depth 2.
    manager.ShowMenu("Settings");
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
    manager.Back();
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(c->activeSelf());
    // An unknown name adds nothing to the stack, so the depth stays 2, but the menu that was
    // showing is still hidden.
    manager.ShowMenu("Nowhere");
    EXPECT_FALSE(a->activeSelf() || b->activeSelf() || c->activeSelf());
    EXPECT_EQ(manager.depth(), 2u);
}
