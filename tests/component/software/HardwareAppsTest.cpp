/*
 * Opens the benchmark, overclocking and information programs on a simulated computer whose part
 * values are fixed in advance, and compares what their windows show with figures worked out from
 * those values. Simulated time is advanced by hand, so the checks depend on how long each step of
 * a program takes. Best score, score lists and achievements are kept outside the rig, in the
 * settings store and the game services, so tests set the best score first or compare list sizes
 * before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "ToolRig.h"
#include "component/software/Benchmark.h"
#include "component/software/Info.h"
#include "component/software/Overclock.h"
#include "frame/Main.h"
#include "platform/scene/GameObject.h"
#include "platform/services/GameServices.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "save/Conversion.h"

using namespace qx;
using component::software::Benchmark;
using component::software::Info;
using component::software::Overclock;
using platform::GameServices;
using platform::SettingsStore;
using test::Program;
using test::ToolComputer;

namespace {

// A desktop with the three apps, a processor of score 1000 at 3 GHz, one memory module of score
// 200 and 8 GB, and no graphics card in the board's one graphics slot.
struct Rig {
    ToolComputer pc;
    component::CPU& cpu;

    explicit Rig(test::SystemWorld& w)
        : pc(w, {Program("Benchmark"), Program("Overclock"), Program("Info")}), cpu(*pc.pc.pc.cpus.at(0)) {
        cpu.score = 1000;
        cpu.info = "Test Processor";
        pc.pc.pc.memory.at(0)->score = 200;
        pc.pc.pc.memory.at(0)->capacity = 8000;
        pc.BootToDesktop();
    }
    // The processor's temperature stays where a test puts it.
    void Freeze(float temperature) {
        // Disabling the component stops its own updates, which could move the temperature; the
        // programs can still read it and set the clock.
        cpu.SetEnabled(false);
        cpu.temperature = temperature;
    }
};

// std::stoi throws on text without a leading number, so this may be called only once a mark is
// shown: a pending category's text is empty.
int Number(const platform::Ref<platform::Text>& text) { return std::stoi(text->text()); }

}  // namespace

TEST(Benchmark, ScoresEachCategoryLessARandomDeductionAndKeepsTheBest) {
    test::SystemWorld world;
    Rig rig(world);
    // With a stored best of 0 the total of this run is certain to be a new best, whatever the
    // random deductions are.
    SettingsStore::SetInt(Benchmark::kScoreKey, 0);
    const std::size_t entries = GameServices::Scores(Benchmark::kLeaderboard).size();
    Benchmark& bench = rig.pc.Open<Benchmark>("Benchmark.exe");
    world.Advance(1);
    EXPECT_FALSE(bench.button_close->interactable()) << "no closing while it runs";
    EXPECT_EQ(bench.text_mark->text(), "0");
    world.Advance(12);
    EXPECT_TRUE(bench.button_close->interactable());

    // Processor 3 GHz × 1000; graphics 500 with no card; memory 200; the system drive 10000.
    const int expected[] = {3000, 500, 200, 10000};
    int sum = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int shown = Number(bench.text_marks[i]);
        // The deduction runs from 0 to one less than kMaxDeduction, so the full score is allowed
        // and the lower bound is not.
        EXPECT_LE(shown, expected[i]) << i;
        EXPECT_GT(shown, expected[i] - Benchmark::kMaxDeduction) << i;
        sum += shown;
    }
    EXPECT_EQ(Number(bench.text_mark), sum);
    EXPECT_FLOAT_EQ(bench.marks[0]->maxValue(), static_cast<float>(Number(bench.text_marks[3])))
        << "the drives' score went past 5000 and became every bar's range";
    EXPECT_EQ(SettingsStore::GetInt(Benchmark::kScoreKey, 0), sum);
    EXPECT_EQ(GameServices::Scores(Benchmark::kLeaderboard).size(), entries + 1);
}

TEST(Benchmark, ALowerTotalFromAnExampleRoomChangesNothing) {
    test::SystemWorld world;
    Rig rig(world);
    frame::Main::Instance()->example = true;
    // The full scores add up to 3000 + 500 + 200 + 10000 = 13700, so no run on this rig comes near
    // the stored best.
    SettingsStore::SetInt(Benchmark::kScoreKey, 1'000'000);
    const std::size_t entries = GameServices::Scores(Benchmark::kLeaderboard).size();
    rig.pc.Open<Benchmark>("Benchmark.exe");
    world.Advance(14);
    EXPECT_EQ(SettingsStore::GetInt(Benchmark::kScoreKey, 0), 1'000'000);
    EXPECT_EQ(GameServices::Scores(Benchmark::kLeaderboard).size(), entries);
}

TEST(Benchmark, AHardcoreRoomEntersItsOwnList) {
    test::SystemWorld world;
    frame::Main::Instance()->hardcore = true;
    const std::size_t normal = GameServices::Scores(Benchmark::kLeaderboard).size();
    const std::size_t hardcore = GameServices::Scores(Benchmark::kHardcoreLeaderboard).size();
    // Submit is static and needs no open window; the room's flag alone picks the list.
    Benchmark::Submit(123);
    EXPECT_EQ(GameServices::Scores(Benchmark::kLeaderboard).size(), normal);
    EXPECT_EQ(GameServices::Scores(Benchmark::kHardcoreLeaderboard).size(), hardcore + 1);
}

TEST(Benchmark, AResultBelowTheBarsMinimumStillTakesItsSecond) {
    test::SystemWorld world;
    Rig rig(world);
    rig.cpu.score = 0;  // the processor scores 0 less the deduction: below the bar's 0
    Benchmark& bench = rig.pc.Open<Benchmark>("Benchmark.exe");
    world.Advance(2.5);
    EXPECT_LE(Number(bench.text_marks[0]), 0);
    // 3.7 s have passed by now and the second category is still blank; at 4.2 s it has its text. A
    // skipped first second would bring it forward.
    world.Advance(1.2);
    EXPECT_TRUE(bench.text_marks[1]->text().empty()) << "graphics waits for the processor's second and its pause";
    world.Advance(0.5);
    EXPECT_FALSE(bench.text_marks[1]->text().empty());
}

TEST(Overclock, StartsFromTheDefaultClockAndBacksOffWhenHot) {
    test::SystemWorld world;
    Rig rig(world);
    // A clock left over from earlier, which opening the program has to replace with the default of
    // 3.
    rig.cpu.frequency = 7;
    rig.Freeze(60);  // neither hot nor cool: the automatic mode leaves the clock alone
    Overclock& oc = rig.pc.Open<Overclock>("Overclock.exe");
    EXPECT_FLOAT_EQ(rig.cpu.frequency, 3);
    EXPECT_FLOAT_EQ(oc.controlBar->value(), 3);
    EXPECT_EQ(oc.frequencyText->text(), "3GHz");
    ASSERT_TRUE(rig.pc.pc.Tap("+"));
    EXPECT_NEAR(rig.cpu.frequency, 3.1f, 1e-5f);
    EXPECT_EQ(oc.frequencyText->text(), "3.1GHz");

    rig.Freeze(100);
    // Moving the slider sets the clock as a user would. At 100 degrees it is 10 above the limit,
    // so it loses 10 × 0.1 = 1 GHz in a second and falls from 8 to 7.
    oc.controlBar->SetValue(8);
    world.Advance(1);
    EXPECT_NEAR(rig.cpu.frequency, 7, 0.05) << "a tenth of a GHz per second for each degree above 90";
    EXPECT_TRUE(oc.warning->activeSelf());
    EXPECT_EQ(oc.CPU_temp->text(), "100°C");
    EXPECT_NEAR(oc.tempBar->value(), 100.0f / rig.cpu.burnTemp, 1e-5f);

    rig.Freeze(60);
    const float steady = rig.cpu.frequency;
    world.Advance(1);
    EXPECT_FLOAT_EQ(rig.cpu.frequency, steady) << "between 40 and 90 degrees it stays";
    EXPECT_FALSE(oc.warning->activeSelf());

    // 10 degrees below 40 raise the clock by 2 GHz in a second, twice the rate at which it backs
    // off 10 degrees above 90.
    rig.Freeze(30);
    world.Advance(1);
    EXPECT_NEAR(rig.cpu.frequency, steady + 2, 0.05);
    // From about 9 GHz, three more seconds at that rate would give about 15, which is past the
    // slider's end.
    world.Advance(3);
    EXPECT_FLOAT_EQ(rig.cpu.frequency, oc.controlBar->maxValue()) << "the slider bounds it";
    EXPECT_TRUE(GameServices::IsUnlocked(Overclock::kMaximumPowerAchievement)) << "10 GHz or more, 5 s after the last change";

    ASSERT_TRUE(rig.pc.pc.Tap("Automatic"));
    EXPECT_FALSE(oc.autoMode);
    // In automatic mode 30 degrees over the limit would take 3 GHz off within this second.
    rig.Freeze(120);
    world.Advance(1);
    EXPECT_FLOAT_EQ(rig.cpu.frequency, oc.controlBar->maxValue()) << "by hand nothing moves";

    ASSERT_TRUE(rig.pc.pc.Tap("X"));
    world.Frame();
    // Back between the two limits, so that the automatic mode cannot move the clock before it is
    // compared.
    rig.Freeze(60);
    rig.pc.Open<Overclock>("Overclock.exe");
    EXPECT_FLOAT_EQ(rig.cpu.frequency, 3) << "every opening starts from the default";
}

TEST(Info, ShowsTheConfigurationAndOneRowPerGraphicsSlot) {
    test::SystemWorld world;
    Rig rig(world);
    rig.Freeze(55.4f);
    Info& info = rig.pc.Open<Info>("Info.exe");
    EXPECT_EQ(info.cpuText->text(), "Test Processor");
    EXPECT_EQ(info.ramText->text(), save_management::Conversion::Size(8000));
    EXPECT_EQ(info.storageText->text(), save_management::Conversion::Size(rig.pc.drive.capacity));
    ASSERT_EQ(info.gpuInfo.size(), 3u);
    EXPECT_TRUE(info.gpuInfo[0]->activeSelf());
    EXPECT_EQ(info.gpuTexts[0]->text(), "(Empty)") << "an empty slot";
    EXPECT_FALSE(info.gpuInfo[1]->activeSelf()) << "one slot: the other rows are hidden";
    EXPECT_FALSE(info.gpuInfo[2]->activeSelf());
    world.Advance(0.6);
    EXPECT_EQ(info.cpuTempText->text(), "55°C");

    ASSERT_TRUE(rig.pc.pc.Tap("X"));
    world.Frame();
    // The card is fitted while the program is closed; the next opening reads the slots again, and
    // the row changes from (Empty) to its name.
    rig.pc.pc.pc.AddGPU().info = "Test Graphics";
    Info& again = rig.pc.Open<Info>("Info.exe");
    EXPECT_EQ(again.gpuTexts[0]->text(), "Test Graphics");
}
