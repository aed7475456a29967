/*
 * Checks the settings, about and achievements pages, and the static functions behind them, against
 * the screen, the settings store and the game services. A page is built hidden, its component's
 * fields are wired, and only then is it activated, so that it wakes with everything in place;
 * after that the test reads its labels or flips its toggles. The frame rate, the resolution, the
 * hooks and the stored keys are shared by the whole process. Tests therefore set what they depend
 * on, and several put a neutral value back at the end.
 */
#include <gtest/gtest.h>

#include "content/AnalysisOverlay.h"
#include "frame/AboutMenu.h"
#include "frame/AchievementsMenu.h"
#include "frame/BitcoinHook.h"
#include "frame/ExperimentalSettings.h"
#include "frame/FpsSetting.h"
#include "frame/LockFps.h"
#include "frame/MenuTestKit.h"
#include "frame/ResolutionSetting.h"
#include "frame/ShowFps.h"
#include "platform/render/Screen.h"
#include "platform/scene/Find.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Toggle.h"

using namespace qx;
using namespace qx::platform;
using namespace qx::frame;

namespace {

// A page object that is shown (and so awakes) only when the test says.
GameObject* HiddenPage(test::UiWorld& world) {
    GameObject* page = world.MakeCanvas("Page").gameObject().CreateChild<RectTransform>("Settings");
    // A component added to an inactive object does not awake yet, which leaves time to fill its
    // fields.
    page->SetActive(false);
    return page;
}

Toggle& ToggleOn(GameObject& page, const std::string& name) { return page.CreateChild<RectTransform>(name)->AddComponent<Toggle>(); }

// The display as the window reports it.
void Display(int refreshRate) { Screen::SetWindowState(1280, 720, Resolution{1920, 1080, refreshRate}, 96, false); }

}  // namespace

TEST(FpsSetting, RatesAboveTheRefreshRateAreHiddenAndTheStoredOneIsChosen) {
    test::MenuWorld w;
    Display(60);
    SettingsStore::DeleteKey("TargetFps");
    GameObject* page = HiddenPage(w.world);
    auto& fps = page->AddComponent<FpsSetting>();
    // The order fixes the indices used below: 0 is 30, 1 is 60, 2 is 90 and 3 is 120. On a 60 Hz
    // display the first two stay visible, since a rate equal to the refresh rate still fits.
    for (int rate : {30, 60, 90, 120}) fps.settings.push_back({&ToggleOn(*page, std::to_string(rate)), rate});
    page->SetActive(true);
    EXPECT_TRUE(fps.settings[0].button->gameObject().activeSelf());
    EXPECT_TRUE(fps.settings[1].button->gameObject().activeSelf());
    EXPECT_FALSE(fps.settings[2].button->gameObject().activeSelf());
    EXPECT_FALSE(fps.settings[3].button->gameObject().activeSelf());
    EXPECT_TRUE(fps.settings[1].button->isOn());  // 60 when nothing is stored
    // Switching a toggle on both applies and stores its rate at once, with no frame in between.
    fps.settings[0].button->SetIsOn(true);
    EXPECT_EQ(Screen::targetFrameRate(), 30);
    EXPECT_EQ(SettingsStore::GetInt("TargetFps"), 30);
    // A cap stored on a faster screen stays the cap here.
    SettingsStore::SetInt("TargetFps", 120);
    // Works from the store alone, without a page, and does not limit the rate to the display: 120
    // is applied although the screen reports 60.
    FpsSetting::RestoreSetting();
    EXPECT_EQ(Screen::targetFrameRate(), 120);
    SettingsStore::DeleteKey("TargetFps");
    FpsSetting::RestoreSetting();
    EXPECT_EQ(Screen::targetFrameRate(), 60);

    Display(144);
    // A page built after the display changed, so its toggles are judged against 144 Hz and even
    // 120 stays visible.
    GameObject* fast = HiddenPage(w.world);
    auto& all = fast->AddComponent<FpsSetting>();
    for (int rate : {30, 60, 90, 120}) all.settings.push_back({&ToggleOn(*fast, std::to_string(rate)), rate});
    fast->SetActive(true);
    for (const auto& entry : all.settings) EXPECT_TRUE(entry.button->gameObject().activeSelf()) << entry.fps;
    // The window state is static, so the 60 Hz display is put back for whatever runs next.
    Display(60);
}

TEST(LockFps, HoldsTheFrameRateWhateverElseSetsIt) {
    test::UiWorld world;
    world.Add<LockFps>("Lock").fps = 24;
    world.Frame();
    EXPECT_EQ(Screen::targetFrameRate(), 24);
    // A rate set by other code lasts only until the next frame, in which the component sets its
    // own again.
    Screen::SetTargetFrameRate(90);
    world.Frame();
    EXPECT_EQ(Screen::targetFrameRate(), 24);
    // The target rate outlives this world, so the lock's 24 must not be left behind.
    Screen::SetTargetFrameRate(60);
}

TEST(ResolutionSetting, HalfThenWholeGivesBackTheNativeSizeAndNothingStoredLeavesItAlone) {
    test::MenuWorld w;
    // The native size is remembered in static state; without the reset a size measured earlier
    // would break the check for 0 below.
    ResolutionSetting::ResetForTesting();
    const int width = Screen::width(), height = Screen::height();
    SettingsStore::DeleteKey("TargetResolution");
    ResolutionSetting::RestoreSetting();
    EXPECT_EQ(Screen::width(), width);
    EXPECT_EQ(ResolutionSetting::nativeWidth(), 0);  // not even measured

    ResolutionSetting::SetResolution(0.5f);
    EXPECT_EQ(Screen::width(), width / 2);
    EXPECT_EQ(Screen::height(), height / 2);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("TargetResolution"), 0.5f);
    // The scale applies to the native size, not to the current one: a 1280 wide screen goes to 640
    // at one half and back to 1280 here. Scaling the current size would leave it at 640.
    ResolutionSetting::SetResolution(1);
    EXPECT_EQ(Screen::width(), width);
    EXPECT_EQ(Screen::height(), height);
    ResolutionSetting::Set(0.75f);
    EXPECT_EQ(Screen::width(), width * 3 / 4);

    // The page switches on the stored choice and stores what is chosen.
    SettingsStore::SetFloat("TargetResolution", 0.75f);
    GameObject* page = HiddenPage(w.world);
    auto& resolution = page->AddComponent<ResolutionSetting>();
    for (float scale : {0.5f, 0.75f, 1.0f}) resolution.scales.push_back({&ToggleOn(*page, std::to_string(scale)), scale});
    page->SetActive(true);
    EXPECT_FALSE(resolution.scales[0].toggle->isOn());
    EXPECT_TRUE(resolution.scales[1].toggle->isOn());
    // Choosing the whole size applies and stores it in the same call, replacing the 0.75 the page
    // opened with.
    resolution.scales[2].toggle->SetIsOn(true);
    EXPECT_EQ(Screen::width(), width);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("TargetResolution"), 1);
}

TEST(ShowFps, TheOverlayIsMadeOnceKeptAcrossScenesAndRemovedWhenSwitchedOff) {
    test::MenuWorld w;
    // Done before the display is first switched on, so that there is an overlay to make.
    content::RegisterAnalysisOverlay();
    w.LoadMenu();
    EXPECT_FALSE(ShowFps::Showing());
    ShowFps::ShowFpsDisplay(true);
    // The second call finds the overlay already there and must not add another.
    ShowFps::ShowFpsDisplay(true);
    w.world.Frame();
    int overlays = 0;
    // An object kept across scene loads need not sit in the menu's own scene, so the root objects
    // of all loaded scenes are counted by name.
    for (const auto& scene : w.world.engine().scenes().all()) {
        for (GameObject* root : scene->GetRootGameObjects()) overlays += root->name() == "Analysis";
    }
    EXPECT_EQ(overlays, 1);
    w.world.engine().scenes().LoadSceneNow(0);
    EXPECT_TRUE(ShowFps::Showing());

    // The switch shows what is there, and works the overlay.
    GameObject* page = HiddenPage(w.world);
    Toggle& toggle = ToggleOn(*page, "Show FPS");
    // Sits on the toggle's own object and takes the toggle's first state from whether an overlay
    // is showing.
    toggle.gameObject().AddComponent<ShowFps>();
    page->SetActive(true);
    w.world.Frame();
    EXPECT_TRUE(toggle.isOn());
    toggle.SetIsOn(false);
    EXPECT_FALSE(ShowFps::Showing());
    toggle.SetIsOn(true);
    EXPECT_TRUE(ShowFps::Showing());
    // The overlay survives scene loads, so it is removed here, and the frame after lets the
    // removal finish.
    ShowFps::ShowFpsDisplay(false);
    w.world.Frame();
}

TEST(ExperimentalSettings, OptionsStayHiddenUntilSwitchedOnAndThenStayRevealed) {
    test::MenuWorld w;
    Display(60);
    // Each call makes a new page, as if the settings were opened afresh; what the pages share is
    // the settings store.
    auto build = [&]() -> ExperimentalSettings& {
        GameObject* page = HiddenPage(w.world);
        auto& experimental = page->AddComponent<ExperimentalSettings>();
        experimental.objs.emplace_back(page->CreateChild<RectTransform>("Overview"));
        experimental.randomTest = &page->CreateChild<RectTransform>("Random")->AddComponent<Text>();
        page->SetActive(true);
        w.world.Frame();
        return experimental;
    };
    ExperimentalSettings& first = build();
    EXPECT_FALSE(first.objs[0]->activeSelf());
    EXPECT_TRUE(first.randomTest->text().empty());
    first.EnableExperimental();
    EXPECT_TRUE(first.objs[0]->activeSelf());
    EXPECT_EQ(SettingsStore::GetInt("Experimental"), 1);
    // Nobody enabled this page. It reveals its options because the first one stored a 1.
    ExperimentalSettings& second = build();
    EXPECT_TRUE(second.objs[0]->activeSelf());
    const std::string text = second.randomTest->text();
    // A backward search from position 0 can match only at the very start, so this asks whether the
    // text begins with that character.
    EXPECT_EQ(text.rfind("\u0E41", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 3), ",60");
    EXPECT_EQ(ExperimentalSettings::RandomTestText(100, 60), ExperimentalSettings::RandomTestText(100, 60));
    // The text depends on its arguments alone: the same pair gives the same text, and changing 100
    // to 101 changes it.
    EXPECT_NE(ExperimentalSettings::RandomTestText(100, 60), ExperimentalSettings::RandomTestText(101, 60));
}

TEST(AboutMenu, ShowsTheVersionTheBestScoreTheCreditAndTheBitcoinBalance) {
    test::MenuWorld w;
    SettingsStore::SetInt("Score", 4321);
    // Four decimals are shown, so 1.23456 becomes 1.2346; trailing zeros are dropped, so 2.0 below
    // becomes "2".
    BitcoinHook::Balance() = [] { return 1.23456; };
    GameObject* page = HiddenPage(w.world);
    auto& about = page->AddComponent<AboutMenu>();
    auto label = [&](const char* name) { return &page->CreateChild<RectTransform>(name)->AddComponent<Text>(); };
    about.version = label("Version");
    about.score = label("Score");
    about.creatorText = label("Creator");
    about.bitcoinText = label("Bitcoin");
    page->SetActive(true);
    EXPECT_EQ(about.version->text(), std::string("Version\n") + VEXLOR_VERSION);
    EXPECT_EQ(about.score->text(), "Highest Benchmark : <color=lime>4321</color>");
    EXPECT_EQ(about.creatorText->text(), "Made By <color=orange>Torvane</color>");
    EXPECT_EQ(about.bitcoinText->text(), "1.2346 BTC");
    BitcoinHook::Balance() = [] { return 2.0; };
    // The balance is read when the page is shown, so it has to be hidden and shown again to pick
    // up the new value.
    page->SetActive(false);
    page->SetActive(true);
    EXPECT_EQ(about.bitcoinText->text(), "2 BTC");
    // The hook is static and outlives the test, so it is left reading the stored balance instead
    // of a fixed number.
    BitcoinHook::Balance() = [] { return static_cast<double>(SettingsStore::GetFloat("Bitcoin", 0)); };
}

TEST(AchievementsMenu, ListsUnlockedAchievementsFirstAndTheBestScoresOfEachList) {
    test::MenuWorld w;
    // Progress held from earlier tests is dropped, which the two checks for empty lists depend on.
    GameServices::Reload();
    EXPECT_EQ(AchievementsMenu::AchievementsList(), "No achievements yet.");
    EXPECT_EQ(AchievementsMenu::ScoresList(), "No scores yet.");
    // Two of five steps leave this one locked with its count shown. It is also recorded before the
    // unlocked one, so the order below cannot come from the order of the calls.
    GameServices::Increment("Builder", 2, 5);
    GameServices::Unlock("First Boot");
    for (int score : {300, 900, 600}) GameServices::SubmitScore("Benchmark", score);
    const std::string achievements = AchievementsMenu::AchievementsList();
    EXPECT_LT(achievements.find("First Boot"), achievements.find("Builder"));
    // Also backs up the comparison above, which would pass with "Builder" absent because npos is
    // larger than any position.
    EXPECT_NE(achievements.find("Builder (2)"), std::string::npos);
    const std::string scores = AchievementsMenu::ScoresList();
    EXPECT_NE(scores.find("Benchmark"), std::string::npos);
    EXPECT_LT(scores.find("1. 900"), scores.find("2. 600"));
}
