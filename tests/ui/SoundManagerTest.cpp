/*
 * Checks that sounds start and that the temporary object behind a positioned sound disappears at
 * the right moment. Flat sounds go through the manager component, while positioned ones come from
 * a static call that creates its own object and source. That object's lifetime is followed through
 * a Ref, which turns false once the object is gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "support/World.h"
#include "ui/SoundManager.h"

using namespace qx::platform;
using qx::ui::SoundManager;

TEST(SoundManager, PlaysFlatSoundsThroughItsOutputAndPositionedOnesOnTheirOwn) {
    qx::test::World world;
    AudioRecorder recorder(world.engine());
    GameObject* go = world.Create("Sound");
    go->AddComponent<AudioSource>();
    auto& manager = go->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance(), &manager);
    auto beep = AudioClip::FromSamples("beep", std::vector<float>(4410, 0.2f), 1, 44100);  // 0.1 s
    manager.PlayOneShot(beep);
    GameObject* oneShot = SoundManager::PlayClipAtPoint(beep, {1, 2, 3}, 0.5f, 2.0f);
    ASSERT_NE(oneShot, nullptr);
    EXPECT_EQ(oneShot->name(), "One shot audio");
    auto* source = oneShot->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(source->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->minDistance(), 2.0f);
    world.Frame();
    EXPECT_EQ(recorder.Count(AudioEvent::Kind::Started, "beep"), 2);

    Ref<GameObject> ref(oneShot);
    // With the 1/60 s frame above, about 0.087 s have passed, still short of the clip's 0.1 s; the
    // next step brings it to about 0.117 s.
    world.Advance(0.07);
    EXPECT_TRUE(ref);
    world.Advance(0.03);
    EXPECT_FALSE(ref);  // after its length
}

TEST(SoundManager, AOneShotPlayedWhilePausedIsRemovedAHundredthOfItsLengthAfterTheGameRunsAgain) {
    qx::test::World world;
    auto clip = AudioClip::FromSamples("chime", std::vector<float>(88200, 0.2f), 1, 44100);  // 2 s
    Time::SetTimeScale(0);
    // The static call works in a world that has no SoundManager component.
    Ref<GameObject> ref(SoundManager::PlayClipAtPoint(clip, {0, 0, 0}));
    world.Advance(5);  // paused: game time stands still
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1);
    // The object is due 0.02 s after time resumes: 0.015 s is too early, 0.025 s is past it.
    world.Advance(0.015, 0.005);
    EXPECT_TRUE(ref);
    world.Advance(0.01, 0.005);
    EXPECT_FALSE(ref);  // 2 s × 0.01 of game time
}
