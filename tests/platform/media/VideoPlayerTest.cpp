/*
 * Plays small generated videos through a VideoPlayer and checks its notices, picture, sound and
 * end. Play only starts the opening, which goes on in the background; WaitForActivity blocks until
 * there is something to report, and Update then delivers it on the calling thread and advances
 * playback. The tests keep to that order of Play, WaitForActivity and Update, and a Notices object
 * records the callbacks. Broken files, and stopping or destroying the player at awkward moments,
 * are covered too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Texture2D.h"
#include "support/TinyVideo.h"
#include "support/World.h"

using namespace qx;
using platform::Texture2D;
using platform::VideoPlayer;

namespace {

// Counts the player's callbacks and keeps their values. The lambdas hold this object's address, so
// it must stay in place for as long as the player may call them.
struct Notices {
    int ready = 0;
    int width = 0, height = 0;
    std::vector<std::string> errors;

    void Listen(VideoPlayer& player) {
        player.prepareCompleted = [this](int w, int h) {
            ++ready;
            width = w;
            height = h;
        };
        player.errorReceived = [this](const std::string& message) { errors.push_back(message); };
    }
};

std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = test::TempFolder("video") + "/" + name;
    // Binary mode keeps the bytes unchanged. The temporary stream closes at the end of the
    // statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

TEST(VideoPlayer, PlaysAFileIntoItsTextureAndReportsItsSize) {
    const std::string path = test::TempFolder("video") + "/clip.avi";
    ASSERT_TRUE(test::WriteTinyVideo(path, {.width = 64, .height = 48, .frames = 10, .fps = 10}));
    VideoPlayer player;
    // The texture is smaller than the 64 by 48 video, so the picture must be scaled while the
    // notice still gives the video's own size.
    player.targetTexture = Texture2D::Create(32, 32);
    Notices notices;
    notices.Listen(player);

    player.Play(path);
    EXPECT_TRUE(player.isPreparing());
    ASSERT_TRUE(player.WaitForActivity(10000));
    EXPECT_EQ(notices.ready, 0) << "notices come from the frame loop";
    // A step of 0 delivers the pending notice without moving playback on.
    player.Update(0);
    EXPECT_FALSE(player.isPreparing());
    EXPECT_EQ(notices.ready, 1);
    EXPECT_EQ(notices.width, 64);
    EXPECT_EQ(notices.height, 48);
    EXPECT_TRUE(notices.errors.empty());
    ASSERT_TRUE(player.isPlaying());
    ASSERT_NE(player.audioClip(), nullptr);
    EXPECT_EQ(player.audioClip()->channels(), 2);

    // The first picture is in the texture, scaled: red on the left, blue on the right.
    const platform::Color left = player.targetTexture->GetPixel(4, 16), right = player.targetTexture->GetPixel(28, 16);
    EXPECT_GT(left.r, 0.7f);
    EXPECT_LT(left.b, 0.3f);
    EXPECT_GT(right.b, 0.7f);
    EXPECT_LT(right.r, 0.3f);

    std::vector<float> sound(2048);
    player.Update(0.2);
    player.audioClip()->Read(sound);
    float loudest = 0;
    for (float s : sound) loudest = std::max(loudest, std::abs(s));
    EXPECT_GT(loudest, 0.1f) << "the tone is decoded for the audio source";

    // Ten frames at 10 per second last one second, of which 0.2 has been played. The limit of 20
    // steps keeps a player that never ends from hanging the test.
    for (int i = 0; i < 20 && player.isPlaying(); ++i) player.Update(0.1);
    EXPECT_FALSE(player.isPlaying()) << "a one-second video ends";
    EXPECT_EQ(notices.ready, 1);
}

TEST(VideoPlayer, FilesThatAreNoVideoGiveTheErrorNotice) {
    const std::string good = test::TempFolder("video") + "/good.avi";
    ASSERT_TRUE(test::WriteTinyVideo(good, {.frames = 4, .sound = false}));
    std::ifstream in(good, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes sure that the cut at 120 bytes really shortens the file and that the scrambling from
    // byte 200 on has bytes to change.
    ASSERT_GT(bytes.size(), 400u);
    std::string scrambled = bytes;
    for (std::size_t i = 200; i < scrambled.size(); i += 3) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);

    const std::vector<std::string> paths = {
        test::TempFolder("video") + "/missing.avi",
        WriteFile("empty.avi", ""),
        WriteFile("text.avi", "this is not a video at all"),
        WriteFile("cut.avi", bytes.substr(0, 120)),
        WriteFile("scrambled.avi", scrambled),
    };
    for (const std::string& path : paths) {
        VideoPlayer player;
        player.targetTexture = Texture2D::Create(16, 16);
        Notices notices;
        notices.Listen(player);
        player.Play(path);
        ASSERT_TRUE(player.WaitForActivity(10000)) << path;
        for (int i = 0; i < 30; ++i) player.Update(0.1);
        // A scrambled file may still open; then it plays what decodes and ends.
        if (notices.errors.empty()) {
            // A missing file can never open, so it has to have given an error.
            EXPECT_NE(path, paths[0]) << path;
            EXPECT_FALSE(player.isPlaying()) << path;
        } else {
            // One failure is reported once, however many updates follow.
            EXPECT_EQ(notices.errors.size(), 1u) << path;
            EXPECT_EQ(notices.ready, 0) << path;
            EXPECT_FALSE(player.isPlaying()) << path;
        }
    }
}

TEST(VideoPlayer, APlayerStoppedOrGoneWhileOpeningGivesNoNotice) {
    const std::string path = test::TempFolder("video") + "/abandoned.avi";
    ASSERT_TRUE(test::WriteTinyVideo(path, {.frames = 4}));
    VideoPlayer player;
    Notices notices;
    notices.Listen(player);
    player.Play(path);
    // Stop comes before any Update, so the result of the opening must be dropped, whether it
    // succeeded or not.
    player.Stop();
    EXPECT_FALSE(player.isPreparing());
    for (int i = 0; i < 5; ++i) player.Update(0.1);
    EXPECT_EQ(notices.ready, 0);
    EXPECT_TRUE(notices.errors.empty());
    {
        // Destroyed while its file may still be opening; the outer player must go on working
        // afterwards.
        VideoPlayer gone;
        gone.Play(path);
    }
    player.Play(path);
    player.Play(path);  // a second file replaces the first while it opens
    ASSERT_TRUE(player.WaitForActivity(10000));
    player.Update(0);
    // Two calls to Play give one notice, since the replaced opening reports nothing.
    EXPECT_EQ(notices.ready, 1);
}

TEST(VideoPlayer, StopEndsPlaybackAndSilencesTheOldSound) {
    const std::string path = test::TempFolder("video") + "/stop.avi";
    ASSERT_TRUE(test::WriteTinyVideo(path));
    VideoPlayer player;
    player.targetTexture = Texture2D::Create(16, 16);
    player.Play(path);
    ASSERT_TRUE(player.WaitForActivity(10000));
    player.Update(0);
    player.Update(0.2);
    // This second owner keeps the clip alive after Stop makes the player let go of it.
    std::shared_ptr<platform::AudioClip> clip = player.audioClip();
    ASSERT_NE(clip, nullptr);
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.audioClip(), nullptr);
    // Filled with ones, so the zeros checked below must have been written by Read.
    std::vector<float> sound(512, 1.0f);
    clip->Read(sound);  // a source may still hold the clip
    for (float s : sound) ASSERT_EQ(s, 0.0f);
}
