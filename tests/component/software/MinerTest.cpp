/*
 * Covers the mining program: how a computer's power turns into a rate, when the steps fall, and
 * which balance they fill. MiningRoom clears the shared money and bitcoin, and its Open() sets the
 * processor's and graphics card's scores, boots and starts the program. The tests then move time
 * past the five-second start and compare balances. Bitcoin is kept in a manager shared by the
 * whole process, so the room has to reset it before each use.
 */
#include <gtest/gtest.h>

#include "ToolRig.h"
#include "component/software/Miner.h"
#include "content/shop/EconomyContent.h"
#include "frame/Main.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/BitcoinManager.h"

using namespace qx;
using namespace qx::platform;
using component::software::Miner;
using shop::BitcoinManager;

namespace {

struct MiningRoom {
    test::SystemWorld world;
    frame::Main* main;
    test::ToolComputer computer{world, {test::Program("Miner")}};

    explicit MiningRoom(bool example = false) {
        content::RegisterEconomyWindows();
        // The key goes before Reload(), so that the manager starts again from an empty store and
        // not from an earlier test's balance.
        SettingsStore::DeleteKey("Bitcoin");
        BitcoinManager::Reload();
        main = frame::Main::Instance();
        main->example = example;
        main->SetMoney(0, true);
        world.Frame();
    }
    // Scores are set before the boot, so the program finds them when it opens. A negative graphics
    // score means that no card is added.
    Miner& Open(std::int32_t cpuScore, std::int32_t gpuScore = -1) {
        computer.pc.pc.cpus.at(0)->score = cpuScore;
        if (gpuScore >= 0) computer.pc.pc.AddGPU().score = gpuScore;
        computer.BootToDesktop();
        return computer.Open<Miner>("Miner.exe");
    }
};

}  // namespace

TEST(Miner, RatesFollowThePower) {
    // The cases fit one dollar for each full 2000 points, with a minimum of 1: 3999 gives 1, 4000
    // gives 2. Bitcoin follows the score without steps, at 0.0000001 a point.
    struct Case {
        std::int32_t score;
        float money, bitcoin;
        const char *moneyText, *bitcoinText;
    } cases[] = {
        {0, 1, 0, "1 $/s", "0 BTC/s"},
        {3999, 1, 0.0003999f, "1 $/s", "0.0003999 BTC/s"},
        {4000, 2, 0.0004f, "2 $/s", "0.0004 BTC/s"},
        {10000, 5, 0.001f, "5 $/s", "0.001 BTC/s"},
        {1, 1, 1e-7f, "1 $/s", "1E-07 BTC/s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Miner::Revenue(c.score, false), c.money) << c.score;
        EXPECT_FLOAT_EQ(Miner::Revenue(c.score, true), c.bitcoin) << c.score;
        EXPECT_EQ(Miner::SpeedText(Miner::Revenue(c.score, false), false), c.moneyText);
        EXPECT_EQ(Miner::SpeedText(Miner::Revenue(c.score, true), true), c.bitcoinText);
    }
}

TEST(Miner, PowerIsTheProcessorsAndGraphicsCardsScore) {
    MiningRoom room;
    Miner& miner = room.Open(6000, 4000);
    EXPECT_EQ(miner.score, 10000);
    EXPECT_EQ(miner.speed_text->text(), "5 $/s");
    EXPECT_FALSE(miner.bitcoinMode);
}

TEST(Miner, MinesMoneyEverySecondAfterStartingUp) {
    MiningRoom room;
    Miner& miner = room.Open(4000);
    EXPECT_EQ(miner.info_text->text(), "> Start Miner");
    // Stops 0.1 s before the five-second start is over, then goes 0.1 s past it.
    room.world.Advance(4.9);
    EXPECT_EQ(room.main->Money(), 0);
    room.world.Advance(0.2);
    EXPECT_EQ(miner.info_text->text(), "> Start Miner\nMining...");
    room.world.Advance(3.0);
    // A step every second and a frame: two or three steps of 2 $ by now.
    EXPECT_GE(room.main->Money(), 4);
    EXPECT_LE(room.main->Money(), 6);
    EXPECT_EQ(miner.balance_text->text(), std::to_string(room.main->Money()));
}

TEST(Miner, BitcoinModeFillsTheBalanceAndShowsFourDecimals) {
    MiningRoom room;
    // Has to follow the room's constructor, which resets the balance.
    BitcoinManager::SetBitcoin(1.23456f);
    Miner& miner = room.Open(10000);
    miner.ChangeMode(true);
    EXPECT_EQ(miner.balance_text->text(), "1.2346");
    EXPECT_EQ(miner.speed_text->text(), "0.001 BTC/s");
    EXPECT_EQ(miner.typeIcon->sprite(), miner.bitcoin_sprite);
    // Five seconds of start-up and room for one step, so 0.001 is added once.
    room.world.Advance(5 + 1.1);
    EXPECT_NEAR(BitcoinManager::Bitcoin(), 1.23456f + 0.001f, 1e-6);
    EXPECT_EQ(room.main->Money(), 0);
    // Mined, not saved.
    EXPECT_FALSE(SettingsStore::HasKey("Bitcoin"));
}

TEST(Miner, ExampleRoomsMineMoneyOnly) {
    MiningRoom room(true);
    Miner& miner = room.Open(10000);
    EXPECT_FALSE(miner.bitcoin_button->interactable());
    // The disabled button is not the sole guard: a direct call is refused as well.
    miner.ChangeMode(true);
    EXPECT_FALSE(miner.bitcoinMode);
    room.world.Advance(6.1);
    EXPECT_EQ(BitcoinManager::Bitcoin(), 0);
    // 10000 points earn 5 $ a step, and 6.1 s hold one step after the start-up.
    EXPECT_EQ(room.main->Money(), 5);
}

TEST(Miner, ClosingTheWindowStopsMining) {
    MiningRoom room;
    Miner& miner = room.Open(2000);
    room.world.Advance(6.1);
    // Remembers what was earned, because closing must stop further steps without taking anything
    // back.
    const std::int32_t mined = room.main->Money();
    EXPECT_GE(mined, 1);
    miner.Close();
    room.world.Advance(5);
    EXPECT_EQ(room.main->Money(), mined);
}
