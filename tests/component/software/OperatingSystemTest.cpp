/*
 * Follows the simulated operating system from power-on through log-in and desktop to shut-down,
 * along with the files it keeps on the boot drive. OsComputer builds the machine, and the tests
 * drive it through the power button, taps, drags and simulated time. The user record "System/user"
 * carries the name, picture and background from one start to the next, while the order of the
 * drive's file list decides the order of the icons. Several tests therefore change something, shut
 * down, boot again and look at what came back. The rest cover faults, duplicate paths and damaged
 * files, after which the desktop must still come up or the machine still switch off.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "OsRig.h"
#include "component/software/os/ReorderableGrid.h"
#include "content/os/DesktopPictures.h"
#include "platform/codec/Base64.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace qx;
using component::Storage;
using component::software::File;
using component::software::FileIcon;
using component::software::os::OperatingSystem;
using test::OsComputer;
using test::Plain;
using test::Program;

namespace {

// A ".pic" file's content: a small picture of one colour, PNG in Base64.
std::string Picture(int width, int height, platform::Color color) {
    platform::Texture2D tex(width, height);
    tex.Fill(color);
    return platform::Base64::Encode(tex.EncodeToPNG());
}

const std::shared_ptr<platform::Texture2D>& Background(const OperatingSystem& os) { return os.background->texture(); }

// A reference that is not set counts as hidden, and so does an object that is active itself but
// sits under an inactive parent.
bool Shown(const platform::Ref<platform::GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace

TEST(OperatingSystem, StartUpAndShutDownTakeTheirTimeFromTheDrivesTotalScore) {
    // The cases fit a start-up of 10000 / total: 1000 gives 10 s, 4000 gives 2.5 s, 20000 gives
    // 0.5 s. The shut-down fits the same quotient held between 2 and 5 s, so a fast drive still
    // takes 2 s.
    struct Case {
        std::vector<std::int32_t> scores;
        double startup, shutdown;
    } cases[] = {
        {{600, 400}, 10, 5},  // two drives count together
        {{20000}, 0.5, 2},
        {{4000}, 2.5, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startup);
        test::SystemWorld world;
        OsComputer pc(world, {}, c.scores[0]);
        // Added before the power comes on, so that the start-up already counts its score.
        if (c.scores.size() > 1) pc.pc.AddDrive("Second", 1000, "", 1).score = c.scores[1];
        OperatingSystem& os = pc.PowerOn();
        std::int32_t total = 0;
        for (std::int32_t score : c.scores) total += score;
        EXPECT_EQ(os.storageScore, total);
        EXPECT_DOUBLE_EQ(OperatingSystem::StartupSeconds(os.storageScore), c.startup);
        EXPECT_DOUBLE_EQ(OperatingSystem::ShutdownSeconds(os.storageScore), c.shutdown);

        EXPECT_TRUE(os.busy);
        EXPECT_TRUE(Shown(os.startup));
        // Looks 0.05 s before the end, and below 0.05 s after it, to pin the moment at which the
        // screens change.
        world.Advance(c.startup - 0.05);
        EXPECT_TRUE(Shown(os.startup)) << "still starting";
        EXPECT_FALSE(Shown(os.user));
        // A press while `busy` is set is dropped, not remembered: the start-up below still runs to
        // the desktop.
        pc.pc.board().Switch();
        EXPECT_TRUE(pc.pc.board().Running()) << "the power button waits while the system starts";
        world.Advance(0.1);
        EXPECT_FALSE(Shown(os.startup));
        EXPECT_TRUE(Shown(os.user)) << "the log-in screen";
        EXPECT_TRUE(Shown(os.loading));
        // This drive has no password, so the log-in screen passes by itself after kLoginWait.
        world.Advance(OperatingSystem::kLoginWait + OsComputer::kSettle);
        ASSERT_TRUE(os.Ready());
        EXPECT_FALSE(os.busy);

        // From the desktop the same button begins an orderly shut-down. The board keeps running
        // until that time is over and then lets go of the system.
        pc.pc.board().Switch();
        EXPECT_TRUE(os.busy);
        EXPECT_FALSE(os.Ready());
        EXPECT_EQ(os.animator->currentState(), "Shutdown");
        world.Advance(c.shutdown - 0.05);
        pc.pc.board().Switch();
        EXPECT_TRUE(pc.pc.board().Running()) << "a second press during the shut-down changes nothing";
        world.Advance(0.1);
        EXPECT_FALSE(pc.pc.board().Running());
        EXPECT_EQ(pc.pc.board().System(), nullptr);
    }
}

TEST(OperatingSystem, TheLogInAsksForTheBootDrivesPasswordAndTakesOnlyItExactly) {
    test::SystemWorld world;
    OsComputer pc(world);
    pc.drive.password = "s3cret";
    OperatingSystem& os = pc.PowerOn();
    // Long enough for the start-up at the rig's default score, so the log-in screen is up.
    world.Advance(1.1);
    EXPECT_TRUE(Shown(os.password));
    EXPECT_FALSE(Shown(os.loading));
    EXPECT_FALSE(os.busy) << "waiting for the password, the power button works";
    EXPECT_EQ(os.passwordInput->text(), "");

    // One character short, the wrong case, a trailing space and nothing at all: the comparison
    // neither trims nor ignores case.
    for (const char* wrong : {"s3cre", "S3CRET", "s3cret ", ""}) {
        // Empties the field, so that no earlier attempt is left in front of the text typed next.
        os.passwordInput->SetText("");
        pc.TypePassword(wrong);
        ASSERT_TRUE(pc.pc.Tap("Log In"));
        EXPECT_FALSE(os.Ready()) << wrong;
        EXPECT_EQ(os.passwordAnimator->currentState(), "Wrong") << wrong;
        // Lets the "Wrong" animation run out, so the next attempt has to start it anew.
        world.Advance(2);
        EXPECT_EQ(os.passwordAnimator->currentState(), "Idle");
    }
    os.passwordInput->SetText("");
    pc.TypePassword("s3cret");
    ASSERT_TRUE(pc.pc.Tap("Log In"));
    // The system is ready as soon as the password is accepted; the change of screens takes the
    // settling time after that.
    EXPECT_TRUE(os.Ready());
    world.Advance(OsComputer::kSettle);
    EXPECT_FALSE(Shown(os.user)) << "the desktop came in";
    EXPECT_TRUE(Shown(os.desktop));
}

TEST(OperatingSystem, ThePowerButtonOnTheLogInScreenShutsDown) {
    test::SystemWorld world;
    OsComputer pc(world);
    // The password holds the system at the log-in screen. There it is not busy, so the power
    // button is obeyed.
    pc.drive.password = "pin";
    pc.PowerOn();
    world.Advance(1.1);
    pc.ShutDown();
}

TEST(OperatingSystem, WithoutAUserRecordTheLogInShowsUserAndTheRecordIsWrittenOnlyOnAChange) {
    test::SystemWorld world;
    OsComputer pc(world, {Program("TextEditor")});
    OperatingSystem& os = pc.BootToDesktop();
    EXPECT_EQ(os.UserName(), "User");
    EXPECT_EQ(os.userPicture->texture(), os.defaultUserPicture);
    EXPECT_FALSE(pc.drive.ContainsFile(OperatingSystem::userFilePath)) << "nothing is written without a change";

    os.SetUserName("Ada");
    std::shared_ptr<File> record;
    ASSERT_TRUE(pc.drive.TryGetFile("System/user", record));
    EXPECT_TRUE(record->hidden);
    // Compares the exact text, which fixes the order of the keys and the absence of spaces in the
    // record.
    EXPECT_EQ(record->content, R"({"userPicturePath":"","userName":"Ada","background":0,"bgPath":""})");
    // A file that did not exist is added at the end of the drive's list, so the places of the
    // others stay as they were.
    EXPECT_EQ(pc.Paths().back(), "System/user");

    // The path is set while the drive has no such file. The picture is looked up again at the next
    // start, by which time the file is there.
    os.SetUserPicturePath("me.pic");
    pc.drive.files.push_back(Plain("me.pic", Picture(8, 8, {1, 0, 0, 1})));
    pc.ShutDown();
    OperatingSystem& again = pc.PowerOn();
    world.Advance(1.1);
    EXPECT_TRUE(pc.pc.Shows("Ada"));
    const auto picture = again.userPicture->texture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 8);
    EXPECT_EQ(picture->filterMode, platform::FilterMode::Point) << "shown without smoothing";
}

TEST(OperatingSystem, BackgroundsBuiltInAndFromAPictureFile) {
    test::SystemWorld world;
    OsComputer pc(world);
    OperatingSystem& os = pc.BootToDesktop();
    ASSERT_GE(os.texDesktop.size(), 2u);

    os.UpdateBackground(1);
    EXPECT_EQ(Background(os), os.texDesktop[1]);
    EXPECT_EQ(os.userData.background, 1);
    // The record was created by the change just made, so it is the last file. Its text is kept to
    // show that the failed change below writes nothing.
    const std::string written = pc.drive.files.back()->content;

    // This overload takes a path and the file's content. Text that cannot be decoded leaves both
    // the picture and the record alone.
    os.UpdateBackground("sky.pic", "this is not Base64!");
    EXPECT_EQ(Background(os), os.texDesktop[1]) << "a failure leaves the background";
    EXPECT_EQ(pc.drive.files.back()->content, written) << "and the record";
    os.UpdateBackground(99);
    EXPECT_EQ(Background(os), os.texDesktop[1]) << "no such built-in background";

    os.UpdateBackground("sky.pic", Picture(4, 4, {0, 0, 1, 1}));
    EXPECT_EQ(Background(os)->width(), 4);
    // With a picture from a file, the index becomes -1 and the path says which file.
    EXPECT_EQ(os.userData.background, -1);
    EXPECT_EQ(os.userData.bgPath, "sky.pic");

    // The text decodes but is no image. The path is recorded all the same, so the decoding decides
    // whether the change counts.
    os.UpdateBackground("hello.pic", platform::Base64::Encode(std::string("hello")));
    EXPECT_EQ(os.userData.bgPath, "hello.pic") << "Base64 that holds no picture still counts";
}

TEST(OperatingSystem, ACustomBackgroundWhoseFileIsGoneFallsBackToTheScreensOwnPicture) {
    test::SystemWorld world;
    OsComputer pc(world, {Plain("sky.pic", Picture(4, 4, {0, 0, 1, 1}))});
    OperatingSystem& os = pc.BootToDesktop();
    // Place 0 holds the boot file, so the picture is at place 1.
    os.UpdateBackground("sky.pic", pc.drive.files[1]->content);
    pc.ShutDown();
    OperatingSystem& again = pc.BootToDesktop();
    EXPECT_EQ(Background(again)->width(), 4) << "the picture file again";
    pc.ShutDown();

    // Removes the picture but leaves the user record, which still says -1 and "sky.pic", so the
    // next start looks for a missing file.
    pc.drive.files.erase(pc.drive.files.begin() + 1);
    OperatingSystem& third = pc.BootToDesktop();
    EXPECT_EQ(Background(third), content::DesktopPictures::StartingBackground()) << "not a built-in one by index";
    pc.ShutDown();

    // A picture file that is not one: the same.
    pc.drive.files.push_back(Plain("sky.pic", "%%%"));
    EXPECT_EQ(Background(pc.BootToDesktop()), content::DesktopPictures::StartingBackground());
}

TEST(OperatingSystem, DraggingAnIconMovesItsFileAndTheOrderSurvivesARestart) {
    test::SystemWorld world;
    OsComputer pc(world, {Plain("a.txt"), Plain("b.txt"), Plain("c.txt")});
    OperatingSystem& os = pc.BootToDesktop();
    ASSERT_EQ(pc.Paths(), (std::vector<std::string>{"System/boot.bin", "a.txt", "b.txt", "c.txt"}));

    // The third icon one sees onto the first one's place.
    platform::GameObject& from = os.fileIcons.at("c.txt")->gameObject();
    // The way from the third icon to the first, taken from their real places on the canvas so that
    // the test does not depend on the grid's spacing.
    const platform::Vector2 delta = pc.CanvasPoint(os.fileIcons.at("a.txt")->gameObject()) - pc.CanvasPoint(from);
    // Makes sure the pointer travels a real distance; a tiny movement would hardly tell a drag
    // from a click.
    ASSERT_GT(glm::length(delta), 50.0f);
    std::string error;
    ASSERT_TRUE(platform::UiDriver::Drag(from, delta, 8, &error)) << error;
    // The file is taken out and put in at the target's place, so "a.txt" and "b.txt" each move
    // back by one. The boot file keeps place 0.
    EXPECT_EQ(pc.Paths(), (std::vector<std::string>{"System/boot.bin", "c.txt", "a.txt", "b.txt"}));
    EXPECT_EQ(os.runningApp.get(), nullptr) << "a drag opens nothing";
    // The icons are not rebuilt within the drop itself, so frames have to pass before they are
    // compared with the files.
    world.Frame();
    world.Frame();
    EXPECT_EQ(pc.IconPaths(), pc.Paths()) << "the icons are made again in the new order";

    pc.ShutDown();
    pc.BootToDesktop();
    world.Frame();
    EXPECT_EQ(pc.IconPaths(), (std::vector<std::string>{"System/boot.bin", "c.txt", "a.txt", "b.txt"}));

    // A room save keeps the drive's list, so the order comes back with the room.
    pc.ShutDown();
    nlohmann::ordered_json saved;
    pc.drive.ToData(saved);
    // Emptied before loading, so the order checked below can come from the saved data alone.
    pc.drive.files.clear();
    pc.drive.FromData(saved);
    pc.BootToDesktop();
    world.Frame();
    EXPECT_EQ(pc.IconPaths(), (std::vector<std::string>{"System/boot.bin", "c.txt", "a.txt", "b.txt"}));
}

TEST(OperatingSystem, IconsCannotBeDraggedWhileTheSystemIsNotUp) {
    test::SystemWorld world;
    OsComputer pc(world, {Plain("a.txt"), Plain("b.txt")});
    OperatingSystem& os = pc.BootToDesktop();
    // A fault takes the system out of its ready state while the desktop's objects still exist.
    os.Fault();
    const auto before = pc.Paths();
    // Calls the handler directly, past the grid's own switch, to show that it refuses as well.
    os.OnFileIconDropped({1, 2});
    EXPECT_EQ(pc.Paths(), before);
    EXPECT_FALSE(os.iconParent->gameObject().GetComponent<component::software::os::ReorderableGrid>()->dragEnabled);
}

TEST(OperatingSystem, ADuplicatePathKeepsTheIconPlacesEqualToTheFilePlaces) {
    test::SystemWorld world;
    // With the boot file the drive holds four files but three different paths. The map by path
    // therefore has three entries, while the grid must have four children. Without an icon for the
    // second "twice", places in the grid would no longer match places in the file list.
    OsComputer pc(world, {Plain("twice", "a"), Plain("twice", "b"), Plain("last.txt")});
    OperatingSystem& os = pc.BootToDesktop();
    EXPECT_EQ(os.fileIcons.size(), 3u);
    EXPECT_EQ(os.iconParent->childCount(), pc.drive.files.size());
    // Dropping "last.txt" onto the first visible place moves that very file.
    os.OnFileIconDropped({3, 1});
    EXPECT_EQ(pc.Paths(), (std::vector<std::string>{"System/boot.bin", "last.txt", "twice", "twice"}));
}

TEST(OperatingSystem, AFaultDuringTheStartUpStopsItAndThePowerButtonThenSwitchesOff) {
    test::SystemWorld world;
    OsComputer pc(world);
    OperatingSystem& os = pc.PowerOn();
    world.Advance(0.3);
    os.Fault();
    // A second fault on top of the first must change nothing.
    os.Fault();
    EXPECT_TRUE(os.error);
    EXPECT_TRUE(Shown(os.errorScreen));
    EXPECT_EQ(os.animator->currentState(), "Error");
    // Much longer than the start-up still had to run, so a timer left going would have brought the
    // log-in screen by now.
    world.Advance(5);
    EXPECT_FALSE(Shown(os.user)) << "the log-in screen never comes";
    EXPECT_FALSE(os.Ready());
    EXPECT_TRUE(pc.pc.board().Running());
    // After a fault there is no timed shut-down: one press switches the board off.
    pc.pc.board().Switch();
    EXPECT_FALSE(pc.pc.board().Running()) << "at once";
}

TEST(OperatingSystem, HostileFilesOnTheDriveStillBootToTheDesktop) {
    // Each case damages something the start-up reads: the user record, the pictures it names or
    // the device list. The checks are the same for every case: the desktop comes up, the default
    // user picture is shown and no device is listed.
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<File>> files;
    } cases[] = {
        {"a record that is not JSON", {Plain("System/user", "{not json", true)}},
         {"a record of the wrong shape",
         {Plain("System/user", R"({"userName":7,"background":"x","bgPath":[1],"userPicturePath":null})", true)}},
        {"a record that is a list", {Plain("System/user", "[1,2,3]", true)}},
        {"a user picture that is not Base64",
         {Plain("System/user", R"({"userPicturePath":"me.pic","userName":"Eve","background":-1,"bgPath":"bg.pic"})", true),
          Plain("me.pic", "not*base64"), Plain("bg.pic", "@@@@")}},
        {"a user picture that is empty", {Plain("System/user", R"({"userPicturePath":"me.pic"})", true), Plain("me.pic", "")}},
        {"a background index far outside", {Plain("System/user", R"({"background":2147483647})", true)}},
        {"a device list of the wrong types",
         {Plain("System/devices", R"({"devices":[{"name":1,"type":"printer","id":"x"},7,null]})", true)}},
        {"a device list that is not JSON", {Plain("System/devices", "\xff\xfe", true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world and computer for each case, so no state carries over.
        test::SystemWorld world;
        OsComputer pc(world, c.files);
        OperatingSystem& os = pc.BootToDesktop();
        ASSERT_TRUE(os.Ready());
        EXPECT_EQ(os.userPicture->texture(), os.defaultUserPicture);
        const auto& background = Background(os);
        EXPECT_TRUE(background == os.texDesktop[0] || background == content::DesktopPictures::StartingBackground())
            << "the first built-in background (what a record without one says) or the screen's own";
        EXPECT_TRUE(os.ListInstalledDevices().empty());
    }
}

TEST(OperatingSystem, TheUserRecordReadsWhatItCanAndKeepsDefaultsForTheRest) {
    using User = OperatingSystem::User;
    // Keys are read one by one, so a wrong type costs that field alone: a name of 5 becomes "User"
    // while -1 beside it is kept. 1.5 is no whole number and 99999999999 does not fit 32 bits, so
    // both give 0. Text that is no object gives the defaults throughout. The escaped zero
    // character is kept as a name of length 1, not cut to an empty one.
    struct Case {
        const char* json;
        User user;
    } cases[] = {
        {R"({"userPicturePath":"p.pic","userName":"Ada","background":3,"bgPath":"b.pic"})", {"p.pic", "Ada", 3, "b.pic"}},
        {R"({"userName":"Bo"})", {"", "Bo", 0, ""}},
        {R"({"userName":5,"background":-1})", {"", "User", -1, ""}},
        {R"({"background":1.5})", {"", "User", 0, ""}},
        {R"({"background":99999999999})", {"", "User", 0, ""}},
        {"null", {}},
        {"", {}},
        {"{\"userName\":\"\\u0000\"}", {"", std::string(1, '\0'), 0, ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(User::FromJson(c.json), c.user) << c.json;
    // The quotation marks in the name have to be escaped on writing, or the record could not be
    // read back.
    const User ada{"p.pic", "Ada \"A\"", -1, "b.pic"};
    EXPECT_EQ(User::FromJson(ada.ToJson()), ada);
}
