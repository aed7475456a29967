// Playback behaviour every back end must share, checked on the null back end and on OpenAL's
// loopback device (skipped where OpenAL cannot start).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/World.h"
#include "AudioTestSupport.h"

using namespace qx::platform;
using qx::test::Backend;
using qx::test::World;

namespace {

constexpr int kRate = 44100;

// Runs every test once per back end. The world is rebuilt for each test, and the back end is
// installed before any source exists.
class AudioPlayback : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        auto backend = qx::test::MakeBackend(GetParam());
        // The skip leaves SetUp at once, so a null back end is never installed and the test body
        // does not run.
        if (!backend) GTEST_SKIP() << "OpenAL's loopback device is not available on this machine";
        AudioModule::Install(world.engine(), std::move(backend));
    }
    // The master volume is static and outlives the world, so a test that lowers it would otherwise
    // make later tests quieter.
    void TearDown() override { AudioListener::SetVolume(1); }

    AudioSource& Source(const std::string& name, Vector3 position = Vec3::zero) {
        GameObject* go = world.Create(name);
        go->transform().SetPosition(position);
        return go->AddComponent<AudioSource>();
    }
    // The level of a tone played for half a second, measured after it has settled.
    double Level(AudioSource& source, int channel = 0) {
        // The recorder is created with true here because the mixed samples are needed and not just
        // the events. The first fifth, 0.1 of the 0.5 seconds, is left out of the measurement.
        // Stopping the source afterwards lets the next call start from the beginning and keeps
        // this source out of later measurements.
        AudioRecorder recorder(world.engine(), true);
        source.Play();
        world.Advance(0.5);
        source.Stop();
        auto samples = recorder.Channel(channel);
        return qx::test::Rms(samples, samples.size() / 5);
    }
    std::shared_ptr<AudioClip> Tone(float seconds = 2) {
        // The wave is a local that the clip's reader points to. This works because a clip that is
        // not streamed is filled inside Create; a streamed one would need the wave to live as long
        // as the clip.
        qx::test::SquareWave wave;
        return wave.Clip(false, static_cast<int>(seconds * kRate));
    }

    World world;
};

TEST_P(AudioPlayback, OneShotsEndAfterTheirLengthOverPitch) {
    struct Case {
        float length, pitch;
    } cases[] = {{0.5f, 1}, {0.5f, 2}, {1.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch);
        AudioSource& source = Source("Speaker");
        source.SetPitch(c.pitch);
        AudioRecorder recorder(world.engine());
        source.PlayOneShot(qx::test::Constant("Click", c.length));
        // Length over pitch gives 0.5, 0.25 and 2 seconds. The checks fall 0.05 seconds before and
        // after that moment, so a length of 1 at pitch 0.5 is still counted at 1.95 seconds and
        // gone at 2.05.
        const double heard = c.length / c.pitch;
        world.Advance(heard - 0.05);
        EXPECT_EQ(source.oneShotCount(), 1u);
        world.Advance(0.1);
        EXPECT_EQ(source.oneShotCount(), 0u);
        EXPECT_EQ(recorder.Count(AudioEvent::Kind::Ended, "Click"), 1);
    }
}

TEST_P(AudioPlayback, PitchChangesPlaybackTime) {
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        AudioSource& source = Source("Speaker");
        // Four seconds are enough that even pitch 2, which uses up two seconds of clip in one
        // second, does not reach the end and rewind the time.
        source.SetClip(Tone(4));
        source.SetPitch(pitch);
        source.Play();
        world.Advance(1.0);
        EXPECT_NEAR(source.time(), pitch * 1.0, 1e-3) << "pitch " << pitch;
        source.Stop();
    }
}

TEST_P(AudioPlayback, PitchChangesWhatIsHeard) {
    for (float pitch : {1.0f, 2.0f}) {
        AudioSource& source = Source("Speaker");
        source.SetClip(Tone());
        source.SetPitch(pitch);
        AudioRecorder recorder(world.engine(), true);
        source.Play();
        world.Advance(0.5);
        // The tone is 440 Hz, so pitch 2 must be heard at 880 Hz, give or take 2 percent or 17.6
        // Hz.
        EXPECT_NEAR(qx::test::ZeroCrossingHz(recorder.Channel(0), recorder.sampleRate()), 440.0 * pitch, 440.0 * pitch * 0.02)
            << "pitch " << pitch;
        source.Stop();
    }
}

TEST_P(AudioPlayback, StreamedSquareWaveIsHeardAt440Hz) {
    qx::test::SquareWave wave;
    AudioSource& source = Source("Speaker");
    source.SetClip(wave.Clip(true));
    source.SetLoop(true);
    AudioRecorder recorder(world.engine(), true);
    source.Play();
    world.Advance(1.5);  // longer than the clip: the loop goes on reading

    auto left = recorder.Channel(0);
    ASSERT_GE(left.size(), static_cast<std::size_t>(1.4 * recorder.sampleRate()));
    EXPECT_NEAR(qx::test::ZeroCrossingHz(left, recorder.sampleRate()), 440.0, 3.0);
    EXPECT_GT(qx::test::Rms(left), 0.1);
    // Read as used, a few blocks ahead of what was heard.
    EXPECT_GE(wave.framesRead, static_cast<long>(1.5 * kRate));
    // 1.5 seconds are 66150 frames. Reading may run at most four blocks past that, which shows
    // that the stream is not read far ahead of what is heard.
    EXPECT_LE(wave.framesRead, static_cast<long>(1.5 * kRate) + 4 * kAudioStreamBlockFrames);

    source.Stop();
    // The count is taken after Stop, and half a second more must not move it: a stopped source no
    // longer calls its reader.
    long read = wave.framesRead;
    world.Advance(0.5);
    EXPECT_EQ(wave.framesRead, read);
}

TEST_P(AudioPlayback, VolumeFallsWithDistanceBeyondTheMinimum) {
    world.Create("Ears")->AddComponent<AudioListener>();
    // Each call makes another source, but Level stops it before returning, so only one is heard at
    // a time.
    auto levelAt = [&](float distance, float blend) {
        AudioSource& source = Source("Speaker", {0, 0, distance});
        source.SetClip(Tone());
        source.SetSpatialBlend(blend);
        source.SetMinDistance(1);
        return Level(source);
    };
    // At 0.5 the source is inside the minimum distance of 1 and plays at full level, which makes
    // it the reference. Beyond the minimum the level is minimum over distance: 1/2 at 2 and 1/8 at
    // 8.
    const double near = levelAt(0.5f, 1);
    EXPECT_GT(near, 0.05);
    EXPECT_NEAR(levelAt(1, 1) / near, 1.0, 0.03);
    EXPECT_NEAR(levelAt(2, 1) / near, 0.5, 0.03);
    EXPECT_NEAR(levelAt(8, 1) / near, 0.125, 0.01);
    // A flat sound is heard the same from anywhere.
    EXPECT_NEAR(levelAt(8, 0) / near, 1.0, 0.03);
}

TEST_P(AudioPlayback, PanningFollowsTheListenersPose) {
    Transform& ears = world.Create("Ears")->AddComponent<AudioListener>().transform();
    AudioSource& source = Source("Speaker", {3, 0, 0});
    source.SetClip(Tone());
    source.SetSpatialBlend(1);
    // The two channels are measured in two separate playings of the same tone.
    double left = Level(source, 0), right = Level(source, 1);
    EXPECT_GT(right, 2 * left);

    ears.SetRotation(Euler(0, 180, 0));  // turned round: the speaker is now on the left
    left = Level(source, 0);
    right = Level(source, 1);
    EXPECT_GT(left, 2 * right);
}

TEST_P(AudioPlayback, MasterVolumeAndMuteScaleTheMix) {
    AudioSource& source = Source("Speaker");
    source.SetClip(Tone());
    const double full = Level(source);
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(Level(source) / full, 0.5, 0.02);
    // Put back before the source's own volume is tested; otherwise the two would multiply to 0.125
    // instead of 0.25.
    AudioListener::SetVolume(1);
    source.SetVolume(0.25f);
    EXPECT_NEAR(Level(source) / full, 0.25, 0.02);
    source.SetMute(true);
    EXPECT_LT(Level(source), 1e-4);
}

// The reader is the game's code: it may stop its own source, or start another sound, mid-read.
TEST_P(AudioPlayback, ReaderMayStopItsSourceAndStartOthers) {
    AudioSource& source = Source("Speaker");
    AudioSource& other = Source("Other");
    int reads = 0;
    source.SetClip(AudioClip::Create("Stream", kRate, 1, kRate, true, [&](std::span<float> data) {
        std::fill(data.begin(), data.end(), 0.25f);
        // The fifth read stops the very source that is being read. The count must stay at 5, so no
        // block is requested after a Stop made from inside the reader.
        if (++reads == 5) {
            other.PlayOneShot(qx::test::Constant("Ping", 0.1f));
            source.Stop();
        }
    }));
    // Without the loop the one-second clip could end by itself, and isPlaying would be false for
    // the wrong reason.
    source.SetLoop(true);
    source.Play();
    world.Advance(1.0);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(reads, 5);
    EXPECT_EQ(other.oneShotCount(), 0u);  // played and over
}

// The second argument turns the back end into the test's name suffix, so a failure shows which of
// the two it came from.
INSTANTIATE_TEST_SUITE_P(Backends, AudioPlayback, ::testing::Values(Backend::Null, Backend::Loopback),
                         [](const auto& info) { return std::string(qx::test::BackendName(info.param)); });

}  // namespace
