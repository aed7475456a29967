/*
 * Checks the state an AudioSource shows to game code: playing or not, its time, its one-shots and
 * the events it causes. The fixture installs no back end of its own, and the tests run on the null
 * one, so time passes only as the world is advanced. A test sets up the source, advances the world
 * by a known number of seconds, and then reads the source, the recorder or the back end's voice
 * count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "support/World.h"
#include "AudioTestSupport.h"

using namespace qx::platform;
using qx::test::World;

namespace {

constexpr int kRate = 44100;
constexpr double kFrame = 1.0 / 60.0;

// The order of the members matters: the source is created in the world, so the world has to be
// constructed first.
struct AudioSourceTest : ::testing::Test {
    World world;
    AudioSource& source = world.Add<AudioSource>("Speaker");
    std::shared_ptr<AudioClip> second = qx::test::Constant("Second", 1.0f);
};

TEST_F(AudioSourceTest, PauseHoldsTimeStopRewindsAndPlayStartsWhereTimeWasSet) {
    source.SetClip(qx::test::Constant("Long", 4.0f));
    source.Play();
    world.Advance(0.5);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5, 1e-4);

    source.Pause();
    world.Advance(0.5);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5, 1e-4);
    source.UnPause();
    world.Advance(0.25);
    // Resuming may cost up to one frame, so the tolerance here is a frame wider than for the other
    // times.
    EXPECT_NEAR(source.time(), 0.75, kFrame + 1e-4);

    source.Play();  // while playing: from the start again
    EXPECT_EQ(source.time(), 0);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);

    // A time set while stopped is kept, and Play starts from it: 3 seconds plus the 0.5 played
    // gives 3.5.
    source.SetTime(3.0f);
    source.Play();
    world.Advance(0.5);
    EXPECT_NEAR(source.time(), 3.5, 1e-4);
    source.SetTime(1.0f);  // a jump while playing
    world.Advance(0.5);
    EXPECT_NEAR(source.time(), 1.5, 1e-4);
}

TEST_F(AudioSourceTest, ClipEndsUnlessItLoops) {
    AudioRecorder recorder(world.engine());
    source.SetClip(second);
    source.Play();
    // The clip lasts one second, so 0.95 is just before its end and the further 0.1 takes it just
    // past.
    world.Advance(0.95);
    EXPECT_TRUE(source.isPlaying());
    world.Advance(0.1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
    EXPECT_EQ(recorder.Count(AudioEvent::Kind::Ended, "Second"), 1);

    source.SetLoop(true);
    source.Play();
    world.Advance(2.5);
    EXPECT_TRUE(source.isPlaying());
    // After 2.5 seconds the one-second clip is halfway through its third round, so the time wraps
    // to 0.5 and does not go on counting.
    EXPECT_NEAR(source.time(), 0.5, 1e-3);
}

TEST_F(AudioSourceTest, SoundGoesOnWhileGameTimeIsStopped) {
    Time::SetTimeScale(0);
    source.PlayOneShot(second);
    world.Advance(1.05);
    EXPECT_EQ(source.oneShotCount(), 0u);
    // The time scale is static, so it has to be restored for the tests that follow. The check
    // above is an EXPECT, which lets this line run even when it fails.
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, OnlyAnEnabledSourcePlaysAndDisablingStopsIt) {
    source.SetClip(second);
    source.SetEnabled(false);
    {
        // Playing while disabled must leave a message in the log as well as start nothing.
        LogRecorder log;
        source.Play();
        source.PlayOneShot(second);
        EXPECT_TRUE(log.Contains("disabled"));
    }
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0u);

    source.SetEnabled(true);
    source.Play();
    source.PlayOneShot(second);
    // Created after both sounds have started, so it sees only how they end. The clip and the
    // one-shot are separate voices of the same clip, hence two Stopped events for one name.
    AudioRecorder recorder(world.engine());
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0u);
    EXPECT_EQ(recorder.Count(AudioEvent::Kind::Stopped, "Second"), 2);
    EXPECT_EQ(AudioModule::Of(world.engine()).voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceComesOn) {
    // The object is made outside the scene so that the clip and the flag can be set first. Attach
    // is what brings the source on and starts the sound.
    auto go = GameObject::Make("Fan");
    auto& fan = go->AddComponent<AudioSource>();
    fan.SetClip(second);
    fan.SetPlayOnAwake(true);
    GameObject::Attach(std::move(go));
    EXPECT_TRUE(fan.isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    source.SetClip(second);
    source.Play();
    world.Advance(0.2);
    // The new clip must not carry on from the old one's position, so the time goes back to 0 as
    // well.
    source.SetClip(qx::test::Constant("Other", 1.0f));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
}

TEST_F(AudioSourceTest, DestroyingTheObjectEndsItsVoices) {
    // The null back end is needed by its own type, to see that its voices are released and not
    // merely forgotten by the module.
    auto* backend = dynamic_cast<NullAudioBackend*>(&AudioModule::Of(world.engine()).backend());
    ASSERT_NE(backend, nullptr);
    source.SetClip(second);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(second);
    EXPECT_EQ(backend->voiceCount(), 2u);
    Destroy(&source.gameObject());
    // One frame is run before checking, so that the destruction has been carried out.
    world.Frame();
    EXPECT_EQ(backend->voiceCount(), 0u);
    EXPECT_EQ(AudioModule::Of(world.engine()).sourceCount(), 0u);
}

TEST_F(AudioSourceTest, RecorderNamesClipSourceAndTime) {
    // Time passes before the recorder exists, so the 0.5 expected below shows that events carry
    // the world's audio time and not the time since recording began.
    world.Advance(0.5);
    AudioRecorder recorder(world.engine());
    source.PlayOneShot(second, 0.5f);
    ASSERT_EQ(recorder.events().size(), 1u);
    const AudioEvent& e = recorder.events()[0];
    EXPECT_EQ(e.kind, AudioEvent::Kind::Started);
    EXPECT_EQ(e.clip, "Second");
    EXPECT_EQ(e.source, "Speaker");
    EXPECT_NEAR(e.time, 0.5, 1e-9);
    EXPECT_TRUE(e.oneShot);
    EXPECT_FLOAT_EQ(e.volume, 0.5f);
}

// The null back end reads a stream block by block as playback uses it, as a device would.
TEST_F(AudioSourceTest, StreamIsReadAsItIsPlayed) {
    qx::test::SquareWave wave;
    source.SetClip(wave.Clip(true));
    source.SetLoop(true);
    source.Play();
    // The full queue of blocks is read inside Play, before any frame has run.
    EXPECT_EQ(wave.framesRead, kAudioStreamBlocks * kAudioStreamBlockFrames);  // queued at once
    ASSERT_FALSE(wave.positions.empty());
    EXPECT_EQ(wave.positions.front(), 0);

    world.Advance(2.5);
    EXPECT_GE(wave.framesRead, static_cast<long>(2.5 * kRate));
    EXPECT_LE(wave.framesRead, static_cast<long>(2.5 * kRate) + kAudioStreamBlocks * kAudioStreamBlockFrames);
    // The loop went round twice: the position callback heard of each start.
    EXPECT_EQ(std::count(wave.positions.begin(), wave.positions.end(), 0), 3);
}

TEST_F(AudioSourceTest, StreamThatDoesNotLoopIsReadToItsLengthOnly) {
    qx::test::SquareWave wave;
    source.SetClip(wave.Clip(true, kRate / 2));
    source.Play();
    world.Advance(1.0);
    EXPECT_FALSE(source.isPlaying());
    // Exactly 22050 frames: the last block is cut to what is left of the clip, with no reading
    // past the end.
    EXPECT_EQ(wave.framesRead, kRate / 2);
}

TEST_F(AudioSourceTest, ClipFilledByItsReaderWhenNotStreamed) {
    qx::test::SquareWave wave;
    auto clip = wave.Clip(false, 1000);
    EXPECT_EQ(wave.framesRead, 1000);
    EXPECT_EQ(clip->data().size(), 1000u);
    // The wave starts at sin(0), which counts as positive, so the first sample is plus the volume.
    EXPECT_FLOAT_EQ(clip->data()[0], 0.5f);
    EXPECT_NEAR(clip->length(), 1000.0f / kRate, 1e-6);
}

TEST_F(AudioSourceTest, BadClipShapesGiveASilentClip) {
    LogRecorder log;
    // The three shapes have no samples, no channels and a negative rate. Each becomes a clip of
    // one sample that is not streamed, even the last, which asked for streaming. They can still be
    // played, and they end like other sounds.
    for (auto clip : {AudioClip::Create("A", 0, 1, 44100, false), AudioClip::Create("B", 100, 0, 44100, false),
                      AudioClip::Create("C", 100, 1, -5, true)}) {
        EXPECT_EQ(clip->samples(), 1);
        EXPECT_FALSE(clip->stream());
        source.PlayOneShot(clip);
    }
    world.Advance(0.1);
    EXPECT_EQ(source.oneShotCount(), 0u);
}

TEST_F(AudioSourceTest, ReaderThatThrowsPlaysSilence) {
    // An exception from the reader must not leave the audio code. Its text goes to the log and the
    // mix stays silent.
    auto clip = AudioClip::Create("Broken", kRate, 1, kRate, true, [](std::span<float>) { throw std::runtime_error("boom"); });
    LogRecorder log;
    AudioRecorder recorder(world.engine(), true);
    source.SetClip(clip);
    source.Play();
    world.Advance(0.2);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_LT(qx::test::Rms(recorder.samples()), 1e-6);
}

}  // namespace
