/*
 * Runs four desktop programs on a simulated computer: a ball game, the user's settings, a video
 * player and a camera viewer. Desk boots a computer with the programs installed, and the tests
 * then either call a program's methods or tap its windows, moving time on with Frame() and
 * Advance(). Game tests set positions by hand and take single steps, so that the expected result
 * can be worked out. The video tests also replace the global media picker, and the camera test
 * pairs a device before opening the program. Results are read from the programs' public fields,
 * the drive, the speaker and the textures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "ToolRig.h"
#include "component/CameraDevice.h"
#include "component/software/CameraApp.h"
#include "component/software/Personalization.h"
#include "component/software/Pong.h"
#include "component/software/Video.h"
#include "component/software/os/DevicePicker.h"
#include "component/software/os/OpenDialog.h"
#include "component/software/os/SaveDialog.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/Base64.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/services/ScriptedMediaPicker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TinyVideo.h"

using namespace qx;
using component::software::CameraApp;
using component::software::Personalization;
using component::software::Pong;
using component::software::Video;
using platform::Vector2;
using test::ToolComputer;

namespace {

struct Desk {
    test::SystemWorld world;
    ToolComputer pc;
    test::OperatingSystem* os;

    // Without a password the rig's own boot reaches the desktop. With one, the log-in has to be
    // done by hand: wait for the start-up to end, type, log in, and let the screens settle.
    explicit Desk(std::vector<std::shared_ptr<test::File>> files = {}, const std::string& password = "")
        : pc(world, WithApps(std::move(files))), os(nullptr) {
        // Set before the power comes on, so that the system already finds it when it reaches the
        // log-in.
        pc.drive.password = password;
        if (password.empty()) {
            os = &pc.BootToDesktop();
        } else {
            os = &pc.PowerOn();
            // The start-up time depends on the drives' score, so it is asked for instead of fixed;
            // the extra 0.1 s steps past its end.
            world.Advance(test::OperatingSystem::StartupSeconds(os->storageScore) + 0.1);
            pc.TypePassword(password);
            os->Login();
            world.Advance(test::OsComputer::kSettle);
        }
    }
    static std::vector<std::shared_ptr<test::File>> WithApps(std::vector<std::shared_ptr<test::File>> files) {
        for (const char* app : {"Pong", "Personalization", "Video", "CameraApp"}) files.push_back(test::Program(app));
        return files;
    }
};

// --- Pong ----------------------------------------------------------------------------------------

struct Table {
    // Has to stay declared before `pong`: members are built in declaration order, and `pong` is
    // opened on this desk's computer.
    Desk desk;
    Pong& pong;
    // Positions are measured from the middle of the field, so its walls lie at plus and minus
    // these halves.
    float halfW, halfH, paddleHalf;
    Table() : pong(desk.pc.Open<Pong>("Pong.exe")) {
        const Vector2 size = pong.FieldSize();
        halfW = size.x / 2;
        halfH = size.y / 2;
        paddleHalf = pong.paddleRight->rect().height / 2;
    }
    // The ball just short of the player's paddle, moving towards it, at `above` over its centre.
    void Serve(float above) {
        // With the paddle's centre at 0, the ball's height is also its offset from the paddle.
        pong.paddleRightPos.y = 0;
        // One unit short of touching: the paddle's left side, less the ball's edge, less 1. At
        // speed 100 a step of 0.02 s covers 2 units, so one Step() reaches the paddle.
        pong.pos = {pong.paddleRightPos.x - pong.paddleRight->rect().width / 2 - pong.edge - 1, above};
        pong.ballDirection = {1, 0};
    }
};

}  // namespace

TEST(Pong, TheBallLeavesThePaddleAtAnAngleByWhereItMetIt) {
    Table t;
    EXPECT_GT(t.halfW, 200);
    EXPECT_GT(t.pong.edge, 0);
    t.pong.ballSpeed = 100;

    t.Serve(0);
    t.pong.Step(0.02f);
    EXPECT_FLOAT_EQ(t.pong.ballDirection.x, -1);
    EXPECT_FLOAT_EQ(t.pong.ballDirection.y, 0);

    // Just inside the paddle's end, so it still counts as a hit. The angle grows with the offset:
    // 0.999 of the half height gives about 44.96 degrees, within the 0.2 allowed.
    t.Serve(t.paddleHalf * 0.999f);
    t.pong.Step(0.02f);
    // The ball now travels left, so x is negated to measure the angle from the horizontal.
    const float angle = std::atan2(t.pong.ballDirection.y, -t.pong.ballDirection.x) * 180 / 3.14159265f;
    EXPECT_NEAR(angle, 45, 0.2) << "near the top: up to 45 degrees upwards";
    // The direction has to keep length 1, or a bounce would change how far the ball moves in a
    // step.
    EXPECT_NEAR(std::hypot(t.pong.ballDirection.x, t.pong.ballDirection.y), 1, 1e-5);

    t.Serve(t.paddleHalf + t.pong.edge);
    t.pong.Step(0.02f);
    EXPECT_FLOAT_EQ(t.pong.ballDirection.x, 1) << "above the paddle it passes";
}

TEST(Pong, WallsTurnTheBallBackIntoTheField) {
    Table t;
    t.pong.ballSpeed = 100;
    // The ball is 0.5 below the height where it touches the top wall, and the step lifts it by 100
    // × 0.02 × 0.8 = 1.6, so it meets the wall within this step.
    t.pong.pos = {0, t.halfH - t.pong.edge - 0.5f};
    t.pong.ballDirection = {0.6f, 0.8f};
    t.pong.Step(0.02f);
    EXPECT_FLOAT_EQ(t.pong.ballDirection.y, -0.8f);
    // The ball is still close to the wall here. Turning it by position alone, without regard to
    // its direction, would send it back up.
    t.pong.Step(0.02f);
    EXPECT_FLOAT_EQ(t.pong.ballDirection.y, -0.8f) << "moving away from the wall, it is not turned again";
}

TEST(Pong, APointScoresAndTheBallComesBackInTheMiddleASecondLater) {
    Table t;
    t.pong.ballSpeed = 10;  // slow enough to tell "in the middle" a few frames after it came back
    t.pong.paddleRightPos.y = -t.halfH;  // clamped to the bottom, far from the ball
    const float height = t.halfH * 0.5f;
    // Half a unit from the right end, with a step of 10 × 0.1 = 1 unit, so a single Step() takes
    // the ball out.
    t.pong.pos = {t.halfW - t.pong.edge - 0.5f, height};
    t.pong.ballDirection = {1, 0};
    t.pong.Step(0.1f);
    EXPECT_EQ(t.pong.scoreLeft, 1) << "past the player: the computer scores";
    EXPECT_EQ(t.pong.scoreLeftText->text(), "1");
    EXPECT_EQ(t.pong.scoreRight, 0);
    EXPECT_FALSE(t.pong.ball->gameObject().activeSelf());

    // Looks 0.1 s before and 0.1 s after the delay runs out, so a return that is too early or too
    // late fails.
    t.desk.world.Advance(Pong::kResetDelay - 0.1);
    EXPECT_FALSE(t.pong.ball->gameObject().activeSelf());
    t.desk.world.Advance(0.2);
    ASSERT_TRUE(t.pong.ball->gameObject().activeSelf());
    // At speed 10 the ball covers about one unit in the 0.1 s since its return, hence a tolerance
    // instead of an exact 0.
    EXPECT_LT(std::abs(t.pong.pos.x), 2.5f) << "back in the middle";
    EXPECT_FLOAT_EQ(t.pong.pos.y, height) << "at the height where it left";
    EXPECT_GT(t.pong.ballDirection.x, 0) << "moving the same way";

    // The mirrored case is set up by hand with the ball inactive, so that it does not move between
    // the assignments.
    t.pong.ball->gameObject().SetActive(false);
    t.pong.ballDirection = {-1, 0};
    t.pong.paddleLeftPos.y = -t.halfH;
    t.pong.pos = {-t.halfW + t.pong.edge + 0.5f, t.halfH * 0.6f};
    t.pong.ball->gameObject().SetActive(true);
    // Pins the computer's paddle at the bottom: its target is there, and the next look at the ball
    // is put off far beyond the test. Otherwise it could head for the ball.
    t.pong.opponentY = -t.halfH;
    t.pong.nextReaction = 1e9;
    t.pong.Step(0.1f);
    EXPECT_EQ(t.pong.scoreRight, 1) << "past the computer: the player scores";
    EXPECT_EQ(t.pong.scoreRightText->text(), "1");
}

TEST(Pong, TheComputerFollowsTheBallAsItWasUpToAReactionTimeAgo) {
    Table t;
    t.pong.ball->gameObject().SetActive(false);  // the ball stays where it is put
    t.pong.pos.y = 50;
    // Waits for the computer's next look at the ball. Leaving the loop right after it gives the
    // waits below a known starting point; the limit of 100 frames keeps a failure from hanging.
    for (int i = 0; i < 100 && t.pong.opponentY != 50; ++i) t.desk.world.Frame();
    ASSERT_EQ(t.pong.opponentY, 50);
    t.pong.pos.y = -30;
    // Stops 0.05 s before the next look is due, so the old height still counts; the 0.1 s that
    // follows goes past it.
    t.desk.world.Advance(t.pong.reactionTime - 0.05);
    EXPECT_EQ(t.pong.opponentY, 50);
    t.desk.world.Advance(0.1);
    EXPECT_EQ(t.pong.opponentY, -30);
    t.desk.world.Advance(3);
    EXPECT_FLOAT_EQ(t.pong.paddleLeftPos.y, -30) << "the paddle lands on its target";
}

TEST(Pong, ThePlayersPaddleFollowsThePointerInsideTheField) {
    Table t;
    t.pong.PointerAt({0, 40});
    EXPECT_FLOAT_EQ(t.pong.paddleRightPos.y, 40);
    t.pong.PointerAt({0, 10000});
    // The paddle stops one edge short of the wall. With a half height of 200, a half paddle of 30
    // and an edge of 5, for example, its centre stays within plus and minus 165.
    EXPECT_FLOAT_EQ(t.pong.paddleRightPos.y, t.halfH - t.paddleHalf - t.pong.edge);
    t.pong.PointerAt({0, -10000});
    EXPECT_FLOAT_EQ(t.pong.paddleRightPos.y, t.paddleHalf - t.halfH + t.pong.edge);
}

TEST(Pong, APointerMovedOverTheTableMovesThePlayersPaddle) {
    Table t;
    // Goes through real pointer events, where the test before calls PointerAt() directly. The
    // frame afterwards lets the drawn paddle take over the new position.
    ASSERT_TRUE(platform::UiDriver::Drag(t.pong.field->gameObject(), {0, 60}, 3));
    t.desk.world.Frame();
    EXPECT_GT(t.pong.paddleRightPos.y, 20) << "the paddle follows the pointer up";
    EXPECT_FLOAT_EQ(t.pong.paddleRight->anchoredPosition().y, t.pong.paddleRightPos.y);
}

// --- Personalization -----------------------------------------------------------------------------

TEST(Personalization, ShowsTheUserAndKeepsTheNameWhenTheEditIsEmpty) {
    // The picture is a 4 × 4 PNG in Base64, and its width of 4 is how the test recognises it
    // later.
    Desk desk({test::Plain("me.pic", platform::Base64::Encode(platform::Texture2D(4, 4).EncodeToPNG()))}, "pw");
    desk.os->SetUserName("Ada");
    auto& app = desk.pc.Open<Personalization>("Personalization.exe");
    EXPECT_EQ(app.userNameInput->text(), "Ada");
    EXPECT_EQ(app.passwordInput->text(), "pw");
    EXPECT_EQ(app.editPictureText->text(), "Edit");
    EXPECT_FALSE(app.userNameInput->interactable());

    app.EditUserName();
    EXPECT_TRUE(app.userNameInput->interactable());
    // Changes the text without raising the field's event, so the handler runs just once, through
    // the direct call below.
    app.userNameInput->SetTextWithoutNotify("");
    app.OnEndEditUserName("");
    EXPECT_EQ(desk.os->UserName(), "Ada");
    EXPECT_EQ(app.userNameInput->text(), "Ada");
    desk.world.Frame();
    EXPECT_FALSE(app.userNameInput->interactable()) << "locked again at the end of the frame";

    app.OnEndEditUserName("Grace");
    EXPECT_EQ(desk.os->UserName(), "Grace");
    // The new name must also reach the user record on the drive, not just the running system.
    std::shared_ptr<test::File> record;
    ASSERT_TRUE(desk.pc.drive.TryGetFile(test::OperatingSystem::userFilePath, record));
    EXPECT_EQ(test::OperatingSystem::User::FromJson(record->content).userName, "Grace");

    // One button with two roles: with no picture set it opens the file dialog, and with one set it
    // clears the picture, as the second call shows.
    app.EditPicture();
    ASSERT_TRUE(desk.pc.pc.Tap("me.pic"));
    ASSERT_TRUE(desk.pc.pc.Tap("Open"));
    EXPECT_EQ(desk.os->UserPicturePath(), "me.pic");
    EXPECT_EQ(app.editPictureText->text(), "Clear");
    EXPECT_EQ(app.userPicture->texture()->width(), 4);
    app.EditPicture();
    EXPECT_EQ(desk.os->UserPicturePath(), "");
    EXPECT_EQ(app.editPictureText->text(), "Edit");

    app.ChangeBackground(1);
    EXPECT_EQ(desk.os->userData.background, 1);
    app.CustomBackground();
    ASSERT_TRUE(desk.pc.pc.Tap("me.pic"));
    ASSERT_TRUE(desk.pc.pc.Tap("Open"));
    // An index of -1 marks a background taken from a file, whose path is kept beside it.
    EXPECT_EQ(desk.os->userData.background, -1);
    EXPECT_EQ(desk.os->userData.bgPath, "me.pic");
}

TEST(Personalization, ClearingThePasswordRemovesThePromptAtTheNextStart) {
    Desk desk({}, "secret");
    auto& app = desk.pc.Open<Personalization>("Personalization.exe");
    app.EditPassword();
    app.passwordInput->SetText("");
    // Leaving the field is what ends the edit; the drive's password is checked after that.
    app.passwordInput->DeactivateInputField();
    EXPECT_EQ(desk.pc.drive.password, "");
    app.Close();
    desk.pc.ShutDown();
    test::OperatingSystem& again = desk.pc.PowerOn();
    // With no password the log-in goes on by itself after kLoginWait, so the start-up, that wait
    // and the settling time add up to a finished boot.
    desk.world.Advance(test::OperatingSystem::StartupSeconds(again.storageScore) + test::OperatingSystem::kLoginWait + test::OsComputer::kSettle);
    EXPECT_TRUE(again.Ready()) << "no password asked";
}

// --- Video ---------------------------------------------------------------------------------------

namespace {

// Puts a scripted picker in place of the global one. The picker is owned by MediaPicker, so the
// raw pointer is good only until the destructor resets it. The tests declare the gallery before
// the desk, so the computer is torn down first.
struct Gallery {
    platform::ScriptedMediaPicker* picker;
    Gallery() {
        auto scripted = std::make_unique<platform::ScriptedMediaPicker>();
        picker = scripted.get();
        platform::MediaPicker::SetCurrent(std::move(scripted));
    }
    ~Gallery() { platform::MediaPicker::SetCurrent(nullptr); }
};

}  // namespace

TEST(Video, PlaysThePickedVideoOnTheBoardsSpeakerAndTakesItsShape) {
    const std::string path = test::TempFolder("video") + "/tall.avi";
    ASSERT_TRUE(test::WriteTinyVideo(path, {.width = 48, .height = 64, .frames = 20}));
    Gallery gallery;
    gallery.picker->answers = {path};
    Desk desk;
    auto& video = desk.pc.Open<Video>("Video.exe");
    ASSERT_NE(video.render, nullptr);
    EXPECT_EQ(video.render->width(), Video::kRenderSize);

    video.GetVideo();
    EXPECT_EQ(gallery.picker->mimeTypes, (std::vector<std::string>{"video/*"}));
    EXPECT_EQ(video.output->texture(), video.render);
    EXPECT_FALSE(video.warning->activeSelf());
    // The player gets ready in its own time, not by frames, so the test waits for it and then runs
    // a frame for the program to react.
    ASSERT_TRUE(video.player->WaitForActivity(10000));
    desk.world.Frame();
    ASSERT_TRUE(video.player->isPlaying());
    // 48 × 64 is taller than 600 × 450: its height fills 450.
    EXPECT_FLOAT_EQ(video.defaultSize.x, 337.5f);
    // The width is 48 / 64 × 450 = 337.5. The title strip is added to the height alone.
    EXPECT_FLOAT_EQ(video.defaultSize.y, 450 + Video::kTitleStrip);
    platform::AudioSource* speaker = desk.pc.pc.board().Source();
    ASSERT_NE(speaker, nullptr);
    // The sound comes from the computer's own speaker, which is given the player's clip, so
    // closing the window has to stop both.
    EXPECT_EQ(speaker->clip(), video.player->audioClip());
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_GT(video.render->GetPixel(10, 128).r, 0.7f) << "the picture is in the render target";

    video.Close();
    EXPECT_FALSE(video.player->isPlaying());
    EXPECT_FALSE(speaker->isPlaying());
}

TEST(Video, AFileThatDoesNotPlayShowsTheWarningAndAnEmptyPickDoesNothing) {
    // The braces around the stream below close it, so the text is on disk before the player opens
    // the file.
    const std::string bad = test::TempFolder("video") + "/broken.avi";
    { std::ofstream(bad) << "RIFF but nothing else"; }
    Gallery gallery;
    // The answers are used up in order: an empty path for a pick that chose nothing, then the
    // broken file.
    gallery.picker->answers = {"", bad};
    Desk desk;
    auto& video = desk.pc.Open<Video>("Video.exe");
    video.GetVideo();
    desk.world.Frame();
    EXPECT_FALSE(video.player->isPlaying());
    EXPECT_FALSE(video.warning->activeSelf());

    video.GetVideo();
    ASSERT_TRUE(video.player->WaitForActivity(10000));
    desk.world.Frame();
    EXPECT_TRUE(video.warning->activeSelf());
    EXPECT_FALSE(video.infoText->text().empty());
    EXPECT_EQ(video.defaultSize, Vector2(760, 500)) << "the window keeps its size";

    // 800 × 450 is limited by its width: the scale is 600 / 800 = 0.75, which makes the height
    // 337.5.
    EXPECT_EQ(video.WindowSizeFor(800, 450), Vector2(600, 337.5f + Video::kTitleStrip)) << "a wide video fills the width";
}

// --- Camera --------------------------------------------------------------------------------------

TEST(CameraApp, ShowsAPairedCameraFromItsFirstPictureAfterTwoSecondsAndSavesSnapshots) {
    Desk desk;
    auto& camera = test::MakeDevice<component::CameraDevice>("Camera", 3, desk.pc.pc.board().transform().position() + platform::Vector3(1, 0, 0));
    auto& lens = camera.gameObject().AddComponent<platform::Camera>();
    lens.clearFlags = platform::CameraClearFlags::SolidColor;
    // A plain red picture, so a high red value in a pixel shows that it came from this lens.
    lens.backgroundColor = platform::Color(1, 0, 0, 1);
    camera.cam = &lens;
    desk.world.Frame();
    // The pairing is stored before the program opens, so the device picker has a camera to offer.
    // It carries the same name, number and id as the device made above.
    component::software::os::WirelessDeviceList(*desk.os).Save({{"Camera", 3, camera.Id()}});

    auto& app = desk.pc.Open<CameraApp>("CameraApp.exe");
    EXPECT_FALSE(app.takePicture->gameObject().activeSelf());
    ASSERT_TRUE(desk.pc.pc.Tap("Choose camera"));
    ASSERT_TRUE(desk.pc.pc.Tap("Camera"));
    ASSERT_TRUE(desk.pc.pc.Tap("Select"));
    ASSERT_NE(app.rt, nullptr);
    EXPECT_EQ(app.rt->width(), app.resolution[0]);
    EXPECT_EQ(app.rt->format(), platform::RenderTextureFormat::RGB565);
    // The program draws nothing itself: it points the device's lens at its own render texture.
    EXPECT_EQ(lens.targetTexture, app.rt);
    EXPECT_TRUE(app.takePicture->gameObject().activeSelf());
    EXPECT_FALSE(app.pickCamera->gameObject().activeSelf());
    EXPECT_TRUE(camera.Capturing());

    desk.world.Advance(1.9);
    EXPECT_EQ(app.rt->renderCount(), 0u);
    desk.world.Advance(0.2);
    EXPECT_GT(app.rt->renderCount(), 0u) << "the first picture after 2 s";
    desk.world.Frame();
    EXPECT_GT(app.View()->GetPixel(3, 3).r, 0.9f);
    EXPECT_EQ(app.display->texture(), app.View());

    app.TakePicture();
    auto* save = desk.os->SaveDialog();
    ASSERT_TRUE(save->gameObject().activeInHierarchy());
    EXPECT_EQ(save->extensions, (std::vector<std::string>{".pic"}));
    EXPECT_EQ(save->fileNameInput->text(), "Untitled");
    // LoadImage() replaces the 1 × 1 size with that of the decoded picture, so the size checks
    // below speak for the snapshot.
    platform::Texture2D picture(1, 1);
    ASSERT_TRUE(picture.LoadImage(platform::Base64::Decode(save->content)));
    EXPECT_EQ(picture.width(), app.resolution[0]);
    EXPECT_EQ(picture.height(), app.resolution[1]);
    EXPECT_GT(picture.GetPixel(5, 5).r, 0.9f);

    // Closing has to release the camera, or the device would go on capturing for a window that is
    // gone.
    app.Close();
    EXPECT_FALSE(camera.Capturing());
}
