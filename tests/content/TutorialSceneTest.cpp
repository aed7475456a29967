/*
 * Opens the tutorial scene headless and follows its guide from the start button to the first step,
 * with content registered and audio installed before the scene loads and a frame of no time run
 * before anything is looked up.
 */
#include <gtest/gtest.h>

#include "component/Case.h"
#include "component/Motherboard.h"
#include "content/Content.h"
#include "content/TutorialScene.h"
#include "frame/Main.h"
#include "frame/Tutorial.h"
#include "frame/TutorialTip.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "save/SaveManager.h"
#include "support/World.h"

using namespace qx;
using namespace qx::platform;

TEST(TutorialScene, OpensOnTheFirstRoomWithItsKitAndAGuideThatStartsOnATap) {
    test::World world;
    content::RegisterContent();
    InstallAudio(world.engine(), AudioBackendKind::Null);
    world.engine().scenes().LoadSceneNow(content::kTutorialSceneIndex);
    world.Frame(0);
    ASSERT_EQ(SceneRegistry::IndexOf(content::kTutorialSceneName), content::kTutorialSceneIndex);

    auto* guide = FindObjectOfType<frame::Tutorial>(true);
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->targetCase && guide->motherboard) << "the prepared case and board";
    EXPECT_TRUE(frame::Main::Instance()->example) << "the tutorial room is never saved";
    EXPECT_FALSE(guide->tutorial->activeSelf());
    EXPECT_TRUE(guide->startButton->activeSelf());

    // Raises the click event directly, so the test needs neither an event system nor a laid-out
    // canvas.
    guide->startButton->GetComponent<Button>()->onClick.Raise();
    world.Advance(1.2);
    EXPECT_EQ(guide->currentStep, 0);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(guide->currentText->text().rfind("<b>Step 1: Assembly</b>", 0), 0u);

    auto* tip = FindObjectOfType<frame::TutorialTip>(true);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->title->text(), "How to Remove Component");
    EXPECT_FALSE(tip->played);
    // The loader is shared and outlives this world, so it is cleared for whatever test runs next.
    save_management::SaveManager::Loader().reset();
}
