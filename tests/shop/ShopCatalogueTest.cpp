/*
 * Checks the shop's catalogue against the content catalogue, then works the shop and coin panels
 * inside a whole room. ShopRoomScene builds the room from a fresh loader, installs the event
 * system and finds both panels; Tap presses a button by its label and runs a frame. The room tests
 * then follow the effects on money, waiting orders, the player's controls and the stored bitcoin
 * balance.
 */
#include <gtest/gtest.h>

#include <set>

#include "ShopRig.h"
#include "content/Catalogue.h"
#include "content/Content.h"
#include "content/RoomWorld.h"
#include "frame/BitcoinHook.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDriver.h"
#include "save/SaveManager.h"
#include "shop/CoinPanel.h"
#include "shop/Shop.h"
#include "shop/ShopPanel.h"
#include "shop/ShopUI.h"
#include "world/Player.h"

using namespace qx;
using namespace qx::platform;
using shop::Shop;

TEST(ShopCatalogue, OffersEveryHardwareAndDeviceModel) {
    // Content is registered before shop.json is loaded and before the model entries are walked
    // further down.
    content::RegisterContent();
    std::vector<std::string> problems;
    const std::optional<std::string> text = Resources::LoadText("shop.json");
    ASSERT_TRUE(text);
    const Shop catalogue = Shop::Parse(*text, problems);
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    std::set<std::string> offered;
    int locked = 0, soldOut = 0;
    for (const auto& page : catalogue.pages) {
        for (const auto& item : page.item) {
            // An item that spawns nothing counts as sold out and does not count as offering its
            // model.
            if (item->spawn) offered.insert(item->spawnId);
            // The comparison adds 1 or 0, so this counts the items that also ask for bitcoin.
            locked += item->bitcoin > 0;
            soldOut += !item->spawn;
            EXPECT_GT(item->price, 0) << item->name;
        }
    }
    EXPECT_GE(locked, 2);
    EXPECT_GE(soldOut, 1);
    for (const content::CatalogueEntry* model : content::Catalogue::Entries()) {
        // Only models from hardware and device files have to be sold; entries from other files are
        // skipped.
        const bool wanted = model->file.find("hardware-") != std::string::npos || model->file.find("devices") != std::string::npos;
        if (!wanted) continue;
        EXPECT_TRUE(offered.count(model->spawnId)) << model->spawnId << " of " << model->file << " is not in the shop";
    }
    EXPECT_FALSE(catalogue.marketItems.empty());
    EXPECT_FALSE(catalogue.marketRandomItems.empty());
    EXPECT_FLOAT_EQ(catalogue.marketRandomRate, 0.2f);
}

namespace {

struct ShopRoomScene {
    test::RoomWorld room;
    shop::ShopPanel* panel;
    shop::CoinPanel* coins;

    explicit ShopRoomScene(bool hardcore = false) : room(Loader(hardcore)) {
        EventSystem::Install(room.world.engine());
        // The argument true includes inactive objects. The shop panel starts closed, so a search
        // among active ones would miss it.
        panel = FindObjectOfType<shop::ShopPanel>(true);
        coins = FindObjectOfType<shop::CoinPanel>(true);
    }
    // Static because it runs in the initialiser of room, before the scene is complete. The
    // hardcore flag has to be in the header before the room is built from it.
    static std::shared_ptr<save_management::DataLoader> Loader(bool hardcore) {
        auto loader = test::RoomWorld::NewRoom(0);
        loader->GameData->hardcore = hardcore;
        return loader;
    }
    // Returns false when no clickable object carries the label. The frame after the tap lets its
    // effects settle before the caller looks at them.
    bool Tap(const std::string& label) {
        GameObject* target = UiDriver::FindClickable(UiDriver::OverlayCanvases(), label);
        if (!target) return false;
        std::string error;
        const bool tapped = UiDriver::Tap(*target, &error);
        room.world.Frame();
        EXPECT_EQ(error, "") << label;
        return tapped;
    }
};

}  // namespace

TEST(RoomShop, TheDisplaysButtonsOpenThePanelsAndStopThePlayer) {
    ShopRoomScene t;
    // These stop the test at once, because the panels are dereferenced from here on.
    ASSERT_NE(t.panel, nullptr);
    ASSERT_NE(t.coins, nullptr);
    EXPECT_FALSE(t.panel->gameObject().activeInHierarchy());
    ASSERT_TRUE(t.Tap("Shop"));
    EXPECT_TRUE(t.panel->gameObject().activeInHierarchy());
    EXPECT_TRUE(t.room.player().pauseControls);
    EXPECT_EQ(t.panel->contents.size(), Shop::Catalogue().pages.size());
    // A purchase goes to the front door.
    const std::int32_t before = t.room.main().Money();
    ASSERT_TRUE(t.Tap("Purchase"));
    // The tap lands on the first item of the first page, so exactly that price must be gone.
    EXPECT_EQ(t.room.main().Money(), before - Shop::Catalogue().pages[0].item[0]->price);
    EXPECT_EQ(t.room.main().ordersWaiting(), 1u);
    // Switching the panel's object off is enough to close it and give the player control again.
    t.panel->gameObject().SetActive(false);
    EXPECT_FALSE(t.room.player().pauseControls);
    ASSERT_TRUE(t.Tap("Coins"));
    EXPECT_TRUE(t.coins->gameObject().activeInHierarchy());
}

TEST(RoomShop, ThePlayerStaysStillUntilTheLastPanelOrMenuThatHeldControlCloses) {
    ShopRoomScene t;
    ASSERT_TRUE(t.Tap("Shop"));
    frame::Main& main = t.room.main();
    // The pause menu opens and closes while the shop is still open. Control may return only when
    // nobody holds it, so a plain on and off flag would fail here.
    main.ShowPauseMenu();
    main.HidePauseMenu();
    EXPECT_TRUE(t.room.player().pauseControls) << "the pause menu handed control back under the shop";
    // The coin panel takes hold before the shop lets go, so there is no moment without a holder.
    t.coins->gameObject().SetActive(true);  // the shop covers its button
    t.panel->gameObject().SetActive(false);
    EXPECT_TRUE(t.room.player().pauseControls) << "the coin panel is still open";
    t.coins->gameObject().SetActive(false);
    EXPECT_FALSE(t.room.player().pauseControls);
}

TEST(RoomShop, HardcoreRoomsCannotEarnByTapping) {
    for (const bool hardcore : {false, true}) {
        ShopRoomScene t(hardcore);
        auto* earn = t.coins->earnButton->GetComponent<Button>();
        ASSERT_NE(earn, nullptr);
        // The button is still there in a hardcore room, but it cannot be pressed.
        EXPECT_EQ(earn->interactable(), !hardcore);
    }
}

TEST(RoomShop, LeavingTheRoomStoresTheBitcoinBalance) {
    ShopRoomScene t;
    // Removes any stored balance, so the value read at the end can only come from this save.
    SettingsStore::DeleteKey("Bitcoin");
    shop::BitcoinManager::SetBitcoin(0.125f);
    // Balance() hands back a function, hence the second pair of brackets. 0.125 is exact in
    // binary, so widening it from float to double changes nothing.
    EXPECT_DOUBLE_EQ(frame::BitcoinHook::Balance()(), 0.125);
    frame::BitcoinHook::Save()();
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("Bitcoin"), 0.125f);
}
